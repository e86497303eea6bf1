#pragma once

#include "text.h"

namespace rt {

// Watches one form's control operations: it is told when each event starts and ends and, in
// between, of every control operation just before it takes effect, and may fail that
// operation by throwing a RuntimeError. Tests use it to count, fail and interleave
// operations; the program installs none.
class OperationObserver {
public:
    virtual ~OperationObserver() = default;

    virtual void eventStarted() {}
    // The control as error texts name it: "Label2" and 3, or "Frame1" and -1.
    virtual void beforeOperation(const Text &control, int index) = 0;
    virtual void eventEnded() {}
};

} // namespace rt
