#pragma once

#include "text.h"

#include <cstdint>

// Value conversions and 16-bit arithmetic that the form's procedures use.
// Whatever leaves the 16-bit signed range raises RuntimeError::Overflow.
namespace rt {

// The numeric value of a text: the longest leading decimal number, after leading blanks,
// with an optional sign and an optional fraction ("42", "-7", " 3.5", "12abc" -> 12).
// A text that does not start with a number is worth 0 ("", "abc", "-", ".").
double numericValue(const Text &text);

// The nearest 16-bit integer; a value halfway between two integers goes to the even one.
std::int16_t toInteger(double value);

// Decimal digits, a minus sign when negative, no blanks, no leading zeros.
Text toText(std::int16_t value);

std::int16_t add(std::int16_t a, std::int16_t b);

// True when the two are numerically equal.
bool equals(std::int16_t a, double b);

} // namespace rt
