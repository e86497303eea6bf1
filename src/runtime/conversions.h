#pragma once

#include <QString>
#include <QtGlobal>

// Value conversions and 16-bit arithmetic that the form's procedures use.
// Whatever leaves the 16-bit signed range raises RuntimeError::Overflow.
namespace rt {

// The numeric value of a text: the longest leading decimal number, after leading blanks,
// with an optional sign and an optional fraction ("42", "-7", " 3.5", "12abc" -> 12).
// A text that does not start with a number is worth 0 ("", "abc", "-", ".").
double numericValue(const QString &text);

// The nearest 16-bit integer; a value halfway between two integers goes to the even one.
qint16 toInteger(double value);

// Decimal digits, a minus sign when negative, no blanks, no leading zeros.
QString toText(qint16 value);

qint16 add(qint16 a, qint16 b);

// True when the two are numerically equal.
bool equals(qint16 a, double b);

} // namespace rt
