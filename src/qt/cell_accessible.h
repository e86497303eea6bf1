#pragma once

#include <QAccessibleWidget>

class ClickLabel;

// What a screen reader sees of a digit cell: a button named by its place in the row and the
// digit it shows, whose one action, a press, does what a click does.
class CellAccessible : public QAccessibleWidget {
public:
    explicit CellAccessible(ClickLabel *cell);

    // For QAccessible::installFactory: the interface of every digit cell.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    // "Клетка 3: 7": the widget's own accessible name is the place alone.
    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    ClickLabel *cell() const;
};
