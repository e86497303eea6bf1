#pragma once

#include "runtime_error.h"

#include <QString>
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

    // Test seam: inside each following event the n-th control operation fails with
    // RuntimeError::OperationFailed (counting from 1; 0 turns this off).
    void setFailingOperation(int n) { failingOperation_ = n; }
    // Test seam: inside each following event, just before the n-th control operation, runs
    // the callback (0 or an empty callback turns this off). What the callback does to the
    // controls is neither counted nor failed, so the event's own operations keep their numbers.
    void setBeforeOperation(int n, std::function<void()> callback)
    {
        hookOperation_ = callback ? n : 0;
        hook_ = std::move(callback);
    }
    // How many control operations the last event performed, up to and including a failing one.
    int operationsInLastEvent() const { return operations_; }

    // Called by the controls at every operation, before it takes effect.
    void operation(const QString &control, int index = -1)
    {
        ++operations_;
        if ((operations_ == failingOperation_ || operations_ == hookOperation_) && inEvent_)
            seam(control, index);
    }
    void changed(Control *control) { pending_.push_back(control); }

private:
    void beginEvent();
    void endEvent(const RuntimeError *error);
    void seam(const QString &control, int index);

    Reporter reporter_;
    std::vector<Control *> pending_;
    int operations_ = 0;
    int failingOperation_ = 0;
    int hookOperation_ = 0;
    std::function<void()> hook_;
    bool inEvent_ = false;
};

} // namespace rt
