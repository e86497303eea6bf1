#include "runtime.h"

#include "control.h"

#include <cstdio>

namespace rt {

Runtime::Runtime()
    : reporter_([](const RuntimeError &error) {
          std::fprintf(stderr, "%s\n", toUtf8(error.report()).c_str());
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
    if (observer_)
        observer_->eventStarted();
}

void Runtime::endEvent(const RuntimeError *error)
{
    if (observer_)
        observer_->eventEnded();
    // The user sees the state the handler left before reading about the error.
    flush();
    if (error)
        reporter_(*error);
}

} // namespace rt
