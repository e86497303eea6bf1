/*
 * Converts the runtime's UTF-16 texts: integers to digits, and UTF-8 in both directions. The
 * functions share no state. Both UTF-8 loops carry on past bad input: a lone surrogate, a stray
 * byte or a sequence cut short turns into U+FFFD.
 */
#include "text.h"

namespace rt {

Text decimal(long long value)
{
    // Built from the last digit up; the magnitude as unsigned, so that the lowest value has one.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    Text digits;
    // The body runs before the test, so 0 still gives one digit.
    do {
        digits.insert(digits.begin(), char16_t(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    // The sign goes in last because each insertion is at the front: -42 grows as "2", "42", "-42".
    if (value < 0)
        digits.insert(digits.begin(), u'-');
    return digits;
}

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Skips the low half, which would otherwise be read again as a lone surrogate.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

Text fromUtf8(std::string_view utf8)
{
    Text text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = utf8[i++];
        char32_t c = lead;
        // Counts the continuation bytes that must follow; -1 marks a byte that cannot lead.
        int more = c < 0x80    ? 0
                   : c >= 0xF8 ? -1
                   : c >= 0xF0 ? 3
                   : c >= 0xE0 ? 2
                   : c >= 0xC0 ? 1
                               : -1;
        if (more < 0) {
            text += u'\uFFFD';
            continue;
        }
        // Strips the length bits: E2 with two to follow is masked by 0x0F to 2. ASCII is left
        // alone, since the mask would cut 0x41 to 1.
        if (more)
            c &= 0x3F >> more;
        // A byte that is no continuation is not consumed, so E2 82 41 gives one U+FFFD and then
        // "A".
        for (; more > 0 && i < utf8.size() && (utf8[i] & 0xC0) == 0x80; --more, ++i)
            c = (c << 6) | (utf8[i] & 0x3F);
        if (more > 0) {
            text += u'\uFFFD';
        } else if (c >= 0x10000) {
            c -= 0x10000;
            text += char16_t(0xD800 + (c >> 10));
            text += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            text += char16_t(c);
        }
    }
    return text;
}

} // namespace rt
