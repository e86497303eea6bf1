#pragma once

#include "operation_observer.h"
#include "runtime_error.h"

#include "text.h"
#include <functional>
#include <vector>

namespace rt {

class Control;

// One form's runtime: delivers its events to their handlers, reports the run-time errors
// that end them, and, once an event is over, has every changed control shown by its widget.
//
// Controls keep their state themselves, so the procedures read back exactly what they
// wrote, however many times an event rewrites it; a widget is told only the final state.
class Runtime {
public:
    using Reporter = std::function<void(const RuntimeError &)>;

    Runtime();
    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

    // Who tells the user about an error that ended a handler. The default writes to stderr.
    void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }

    // Runs one event handler. An error stops it at the failing step: what it wrote before
    // stays, nothing after is written, the error is reported, and the program goes on.
    template <typename Handler> void dispatch(Handler &&handler)
    {
        beginEvent();
        try {
            handler();
        } catch (const RuntimeError &error) {
            endEvent(&error);
            return;
        }
        endEvent(nullptr);
    }

    // Shows every control changed since the last time. Events do this by themselves.
    void flush();

    // Who watches every control operation, or null for no one; not owned.
    void setObserver(OperationObserver *observer) { observer_ = observer; }

    // Called by the controls at every operation, before it takes effect.
    void operation(const Text &control, int index = -1)
    {
        if (observer_)
            observer_->beforeOperation(control, index);
    }
    void changed(Control *control) { pending_.push_back(control); }

private:
    void beginEvent();
    void endEvent(const RuntimeError *error);

    Reporter reporter_;
    std::vector<Control *> pending_;
    OperationObserver *observer_ = nullptr;
};

} // namespace rt
