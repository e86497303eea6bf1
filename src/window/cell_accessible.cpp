/*
 * Lets assistive tools read and press a digit cell. create() picks the labels that get this
 * interface; after that, value queries read the label's current text and a press action calls its
 * click(), so no copy of the digit can go stale.
 */
#include "cell_accessible.h"

#include "click_label.h"

CellAccessible::CellAccessible(ClickLabel *cell) : QAccessibleWidget(cell, QAccessible::Button) {}

QAccessibleInterface *CellAccessible::create(const QString &className, QObject *object)
{
    if (className != QLatin1String(ClickLabel::staticMetaObject.className()))
        return nullptr;
    auto *label = qobject_cast<ClickLabel *>(object);
    return label && label->isPressable() ? new CellAccessible(label) : nullptr;
}

ClickLabel *CellAccessible::cell() const
{
    return static_cast<ClickLabel *>(widget());
}

QString CellAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return cell()->text();
    return QAccessibleWidget::text(t);
}

void *CellAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Qt finds the value interface through this cast; inheriting it is not enough.
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QStringList CellAccessible::actionNames() const
{
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
}

void CellAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        cell()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

QVariant CellAccessible::currentValue() const
{
    // toInt() yields 0 for a text that is no number.
    return cell()->text().toInt();
}
