#pragma once

#include <QAccessibleWidget>

// What a screen reader sees of the main window: a window named by its title, holding only the
// controls that the window shows.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget *form);

    // For QAccessible::installFactory: the interface of the main window.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QWidgetList shownControls() const;
};
