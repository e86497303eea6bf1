#pragma once

#include "control.h"
#include "runtime.h"
#include "runtime_error.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

// A control array: members of one class, addressed by their Index, 0 to count - 1.
template <typename T> class ControlArray {
public:
    template <typename... Args>
    ControlArray(Runtime &runtime, Text name, int count, Args &&...args)
        : runtime_(runtime), name_(std::move(name))
    {
        members_.reserve(count);
        for (int i = 0; i < count; ++i)
            members_.push_back(std::make_unique<T>(runtime, controlName(name_, i), args...));
    }

    // The member with that Index; one that does not exist raises RuntimeError::NoSuchMember.
    T &Item(std::int16_t index) const
    {
        runtime_.operation(name_, index);
        if (index < 0 || index >= std::int16_t(members_.size()))
            throw RuntimeError::noSuchMember(name_, index);
        return *members_[index];
    }

    // For setting up and binding the members, outside the procedures: no control operation.
    T &member(int index) const { return *members_.at(index); }
    int count() const { return int(members_.size()); }
    const Text &name() const { return name_; }

private:
    Runtime &runtime_;
    Text name_;
    std::vector<std::unique_ptr<T>> members_;
};

} // namespace rt
