#include "runtime.h"

#include "control.h"

#include <cstdio>

namespace rt {

Runtime::Runtime()
    : reporter_([](const RuntimeError &error) {
          std::fprintf(stderr, "%s\n", qUtf8Printable(error.report()));
      })
{
}

void Runtime::flush()
{
    for (Control *control : pending_) {
        control->dirty_ = false;
        control->present();
    }
    pending_.clear();
}

void Runtime::beginEvent()
{
    operations_ = 0;
    inEvent_ = true;
}

void Runtime::endEvent(const RuntimeError *error)
{
    inEvent_ = false;
    // The user sees the state the handler left before reading about the error.
    flush();
    if (error)
        reporter_(*error);
}

void Runtime::seam(const QString &control, int index)
{
    const int reached = operations_;
    if (reached == hookOperation_) {
        inEvent_ = false;
        hook_();
        inEvent_ = true;
        operations_ = reached;
    }
    if (reached == failingOperation_)
        throw RuntimeError::operationFailed(controlName(control, index));
}

} // namespace rt
