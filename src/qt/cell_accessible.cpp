/*
 * Presents a ClickLabel to assistive technologies as a button. Qt obtains the interface through
 * create; text then reads the label's current digit on each query, and doAction turns a press into
 * the label's clicked signal.
 */
#include "cell_accessible.h"

#include "click_label.h"

CellAccessible::CellAccessible(ClickLabel *cell) : QAccessibleWidget(cell, QAccessible::Button) {}

QAccessibleInterface *CellAccessible::create(const QString &className, QObject *object)
{
    // Null leaves objects of other classes to the remaining factories or Qt's own interfaces.
    if (className != QLatin1String(ClickLabel::staticMetaObject.className()))
        return nullptr;
    auto *cell = qobject_cast<ClickLabel *>(object);
    return cell ? new CellAccessible(cell) : nullptr;
}

ClickLabel *CellAccessible::cell() const
{
    return static_cast<ClickLabel *>(widget());
}

QString CellAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    const QString place = cell()->accessibleName();
    return place.isEmpty() ? cell()->text() : place + QStringLiteral(": ") + cell()->text();
}

QStringList CellAccessible::actionNames() const
{
    return {pressAction()};
}

void CellAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        cell()->click();
}
