#pragma once

#include <QAccessibleWidget>

class ClickLabel;

// What a screen reader sees of a digit cell: a button named by its place in the row, whose
// value is the digit it shows and whose press action does what a click does.
class CellAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit CellAccessible(ClickLabel *cell);

    // For QAccessible::installFactory: the cells' interface, for labels whose clicks are
    // handled. Any other label keeps the toolkit's own, which reads it as plain text.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    QVariant currentValue() const override;
    // Only a press changes the digit.
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 9; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    ClickLabel *cell() const;
};
