/*
 * Names controls, reports their operations to the runtime, and queues a changed control once until
 * the next flush.
 */
#include "control.h"

#include "runtime.h"

namespace rt {

Text controlName(const Text &name, int index)
{
    return index < 0 ? name : name + u'(' + decimal(index) + u')';
}

void Control::operation() const
{
    runtime_.operation(name_);
}

void Control::changed()
{
    // Three writes in one event still lead to one present().
    if (dirty_)
        return;
    dirty_ = true;
    runtime_.changed(this);
}

} // namespace rt
