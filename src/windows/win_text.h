#pragma once

#include "runtime/text.h"

#include <string>
#include <windows.h>

// The runtime's UTF-16 texts are the Windows API's wide strings: the same code units.
inline const wchar_t *wide(const rt::Text &text)
{
    return reinterpret_cast<const wchar_t *>(text.c_str());
}

// A window's whole text.
inline rt::Text windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(std::size_t(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(std::size_t(got));
    return rt::Text(text.begin(), text.end());
}
