#pragma once

#include "text.h"

namespace rt {

// A run-time error raised by a control operation, a conversion or 16-bit arithmetic.
// Nothing in the program catches it but the event boundary (see Runtime::dispatch).
class RuntimeError {
public:
    enum Code {
        OperationFailed = 5,
        Overflow = 6,
        NoSuchMember = 340,
        NoSuchRow = 381,
    };

    RuntimeError(Code code, Text message) : code_(code), message_(std::move(message)) {}

    static RuntimeError overflow();
    static RuntimeError noSuchMember(const Text &array, int index);
    static RuntimeError noSuchRow(const Text &list, int row);
    static RuntimeError operationFailed(const Text &control);

    Code code() const { return code_; }
    int number() const { return code_; }
    const Text &message() const { return message_; }

    // The text the user is shown, e.g. "Грешка при изпълнение 6: Препълване".
    Text report() const;

private:
    Code code_;
    Text message_;
};

} // namespace rt
