#pragma once

// std::from_chars for a double, which the C++ library of Debian's Emscripten (libc++ 14)
// declares but lacks, for the runtime's conversions. Forced into the web build's compiles
// only. Its strtod reads in the "C" locale, the only one a web build has, and reports a
// number outside a double's range as from_chars does: result_out_of_range, value untouched.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace std {

inline from_chars_result from_chars(const char *first, const char *last, double &value,
                                    chars_format = chars_format::general)
{
    const string number(first, last);
    char *end = nullptr;
    errno = 0;
    const double parsed = strtod(number.c_str(), &end);
    const auto read = end - number.c_str();
    if (read == 0)
        return {first, errc::invalid_argument};
    if (errno == ERANGE)
        return {first + read, errc::result_out_of_range};
    value = parsed;
    return {first + read, errc{}};
}

} // namespace std
