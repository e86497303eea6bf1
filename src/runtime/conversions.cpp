/*
 * Reads numbers from text, rounds doubles to 16 bits and adds in 16 bits, throwing an overflow
 * error when a result does not fit. numericValue() does not throw it: text without a number gives
 * 0 and a number too large gives infinity, which toInteger() then refuses.
 */
#include "conversions.h"

#include "runtime_error.h"

#include <charconv>
#include <cmath>
#include <string>

namespace rt {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double numericValue(const Text &text)
{
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;

    // Collect the number as ASCII so that from_chars reads it without any locale.
    std::string number;
    if (pos < size && (text[pos] == u'-' || text[pos] == u'+')) {
        if (text[pos] == u'-')
            number += '-';
        // A plus sign is skipped but not copied, because from_chars does not accept one.
        ++pos;
    }
    bool anyDigit = false;
    while (pos < size && isDigit(text[pos])) {
        number += char(text[pos]);
        anyDigit = true;
        ++pos;
    }
    if (pos < size && text[pos] == u'.') {
        std::string fraction;
        ++pos;
        while (pos < size && isDigit(text[pos])) {
            fraction += char(text[pos]);
            ++pos;
        }
        // A point counts only with digits after it: "5." is read as 5, ".5" as 0.5, and "." has no
        // digit at all.
        if (!fraction.empty()) {
            number += '.';
            number += fraction;
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0;

    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        const bool negative = number.front() == '-';
        // Out of range is also what from_chars says of a fraction too small for a double: a
        // number with no integer part other than zeros lies below 1, and is then worth 0.
        const std::size_t integerStart = negative ? 1 : 0;
        const std::size_t integerEnd = number.find('.');
        // In "-0.00...1" the first character other than 0 is the point itself, at index 2, so the
        // value is below 1.
        const bool belowOne = number.find_first_not_of('0', integerStart) == integerEnd;
        if (belowOne)
            return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

std::int16_t toInteger(double value)
{
    // NaN fails every comparison, so the range test below would let it through.
    if (std::isnan(value))
        throw RuntimeError::overflow();
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    // 2.5 stays at 2 and 3.5 goes to 4; -2.5 has floor -3, which is odd, and goes to -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0))
        rounded += 1.0;
    // The range is tested after rounding: 32767.5 becomes 32768 and overflows, while -32768.5
    // becomes -32768 and fits.
    if (rounded < -32768.0 || rounded > 32767.0)
        throw RuntimeError::overflow();
    return std::int16_t(rounded);
}

Text toText(std::int16_t value)
{
    return decimal(value);
}

std::int16_t add(std::int16_t a, std::int16_t b)
{
    // The sum is made in int, so 32767 + 1 is seen as 32768 instead of wrapping.
    const int sum = int(a) + int(b);
    if (sum < -32768 || sum > 32767)
        throw RuntimeError::overflow();
    return std::int16_t(sum);
}

bool equals(std::int16_t a, double b)
{
    return double(a) == b;
}

} // namespace rt
