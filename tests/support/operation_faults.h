#pragma once

#include "runtime/control.h"
#include "runtime/operation_observer.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"

#include <functional>

// Counts a form's control operations event by event, and makes one of them go wrong: inside
// each following event the n-th operation fails with "operation failed", and a callback runs
// just before the m-th (both counted from 1; 0 for none). What the callback does to the
// controls is neither counted nor failed, so the event's own operations keep their numbers.
class OperationFaults : public rt::OperationObserver {
public:
    explicit OperationFaults(rt::Runtime &runtime) : runtime_(runtime)
    {
        runtime_.setObserver(this);
    }
    ~OperationFaults() override { runtime_.setObserver(nullptr); }
    OperationFaults(const OperationFaults &) = delete;
    OperationFaults &operator=(const OperationFaults &) = delete;

    void failAt(int n) { failAt_ = n; }
    void runBefore(int n, std::function<void()> callback)
    {
        beforeAt_ = callback ? n : 0;
        before_ = std::move(callback);
    }
    // How many control operations the last event performed, up to and including a failing one.
    int operationsInLastEvent() const { return operations_; }

    void eventStarted() override
    {
        operations_ = 0;
        inEvent_ = true;
    }
    void eventEnded() override { inEvent_ = false; }
    void beforeOperation(const rt::Text &control, int index) override
    {
        if (!inEvent_)
            return;
        const int reached = ++operations_;
        if (reached == beforeAt_) {
            inEvent_ = false;
            before_();
            inEvent_ = true;
        }
        if (reached == failAt_)
            throw rt::RuntimeError::operationFailed(rt::controlName(control, index));
    }

private:
    rt::Runtime &runtime_;
    int operations_ = 0;
    int failAt_ = 0;
    int beforeAt_ = 0;
    std::function<void()> before_;
    bool inEvent_ = false;
};
