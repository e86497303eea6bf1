#include "control.h"

#include "runtime.h"

namespace rt {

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
