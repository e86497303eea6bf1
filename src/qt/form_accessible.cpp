/*
 * Presents the main window's shown direct children as its accessible children. The count, the
 * lookup by index and the reverse lookup each rebuild the same filtered list, so indexes agree
 * until a control is shown, hidden or restacked.
 */
#include "form_accessible.h"

#include "main_window.h"

FormAccessible::FormAccessible(QWidget *form) : QAccessibleWidget(form, QAccessible::Window) {}

QAccessibleInterface *FormAccessible::create(const QString &className, QObject *object)
{
    if (className != QLatin1String(MainWindow::staticMetaObject.className()))
        return nullptr;
    auto *form = qobject_cast<MainWindow *>(object);
    return form ? new FormAccessible(form) : nullptr;
}

QWidgetList FormAccessible::shownControls() const
{
    QWidgetList shown;
    // Visibility is judged relative to the window, so controls count even while the window itself
    // is hidden.
    for (QObject *object : widget()->children()) {
        auto *control = qobject_cast<QWidget *>(object);
        // A dialog of the form is a window of its own, not one of its controls.
        if (control && !control->isWindow() && control->isVisibleTo(widget()))
            shown.append(control);
    }
    return shown;
}

int FormAccessible::childCount() const
{
    return int(shownControls().size());
}

QAccessibleInterface *FormAccessible::child(int index) const
{
    const QWidgetList shown = shownControls();
    if (index < 0 || index >= shown.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int FormAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // The type check makes the cast below valid; a widget outside the list also gives -1.
    if (!child || !child->object() || !child->object()->isWidgetType())
        return -1;
    return int(shownControls().indexOf(static_cast<QWidget *>(child->object())));
}
