#include "runtime/conversions.h"
#include "runtime/runtime_error.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Any text through the conversions: its numeric value, the nearest 16-bit integer, and back
// to text. Nothing may crash, and the only error is Overflow, exactly when the rounded value
// leaves the 16-bit range.
namespace {

// Whether the number at the start of a text (after blanks and a sign) has an integer part of
// zeros only, or none: then its value is at most 1 in size, however long its fraction (a
// fraction of many nines rounds to 1).
bool integerPartIsZero(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
        ++pos;
    while (pos < text.size() && text[pos] == u'0')
        ++pos;
    return pos == text.size() || text[pos] < u'1' || text[pos] > u'9';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const double value = rt::numericValue(text.toStdU16String());
    if (integerPartIsZero(text) && !(std::fabs(value) <= 1.0))
        std::abort();
    qint16 n = 0;
    try {
        n = rt::toInteger(value);
    } catch (const rt::RuntimeError &error) {
        const bool outside = std::isnan(value) || value >= 32767.5 || value < -32768.5;
        if (error.code() != rt::RuntimeError::Overflow || !outside)
            std::abort();
        return 0;
    }
    if (std::fabs(value - n) > 0.5)
        std::abort();
    if (rt::equals(n, value) != (value == double(n)))
        std::abort();

    // The decimal text of the integer reads back as the same integer.
    const rt::Text back16 = rt::toText(n);
    const QString back = QString::fromStdU16String(back16);
    if (rt::numericValue(back16) != double(n) || rt::toInteger(rt::numericValue(back16)) != n)
        std::abort();
    if (back.startsWith(u'+') || back.contains(u' ') || (back.size() > 1 && back[0] == u'0'))
        std::abort();

    try {
        if (rt::add(n, 1) != n + 1)
            std::abort();
    } catch (const rt::RuntimeError &error) {
        if (error.code() != rt::RuntimeError::Overflow || n != 32767)
            std::abort();
    }
    return 0;
}
