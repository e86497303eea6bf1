#pragma once

#include "text.h"

namespace rt {

class Runtime;

// How a control is named: "Frame1" alone, or a member of a control array, "Label2(3)".
// A negative index names a control that is not in an array.
Text controlName(const Text &name, int index);

// A control as the procedures see it: state held here, shown by a widget bound to it.
class Control {
public:
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;
    virtual ~Control() = default;

    // "Label2(3)", "Text1(0)": how errors name the control.
    const Text &name() const { return name_; }

protected:
    Control(Runtime &runtime, Text name) : runtime_(runtime), name_(std::move(name)) {}

    void operation() const;
    void changed();

private:
    friend class Runtime;
    // Hands the current state to the bound widget, if any.
    virtual void present() = 0;

    Runtime &runtime_;
    Text name_;
    bool dirty_ = false;
};

} // namespace rt
