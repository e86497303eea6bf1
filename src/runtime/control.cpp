#include "control.h"

#include "runtime.h"

namespace rt {

QString controlName(const QString &name, int index)
{
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

void Control::operation() const
{
    runtime_.operation(name_);
}

void Control::changed()
{
    if (dirty_)
        return;
    dirty_ = true;
    runtime_.changed(this);
}

} // namespace rt
