#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// The program's texts, in UTF-16: Qt's QString and the Windows API hold text the same way,
// so a text passes to either window, and back, unchanged.
using Text = std::u16string;

// An ASCII text, such as a control's name, as a text of the runtime.
inline Text fromAscii(std::string_view ascii)
{
    return Text(ascii.begin(), ascii.end());
}

// The decimal digits of an integer, a minus sign when negative.
Text decimal(long long value);

// The text in UTF-8, for a terminal or a log. A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// A UTF-8 text, such as one of the layout table, as a text of the runtime. A byte that
// starts no character, or a character cut short, becomes U+FFFD.
Text fromUtf8(std::string_view utf8);

} // namespace rt
