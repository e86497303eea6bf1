// The start-up baseline under Wine: a bare Win32 window with soravin.exe's style, client size,
// colour and title, and no controls, made and shown the way soravin.exe shows its form.
//
//   bare_window.exe WIDTHxHEIGHT RRGGBB TITLE      the client size in pixels at 96 dpi
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    int width = 0;
    int height = 0;
    if (__argc != 4 || std::swscanf(__wargv[1], L"%dx%d", &width, &height) != 2)
        return 2;
    const unsigned long rgb = std::wcstoul(__wargv[2], nullptr, 16);
    const COLORREF colour = RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = CreateSolidBrush(colour);
    windowClass.lpszClassName = L"SoravinBareWindow";
    RegisterClassExW(&windowClass);

    // Made hidden, then sized for its monitor's resolution and centred on it, as soravin.exe.
    HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, __wargv[3], kWindowStyle, CW_USEDEFAULT,
                        CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance, nullptr);
    const UINT dpi = GetDpiForWindow(window);
    RECT frame = {0, 0, MulDiv(width, int(dpi), 96), MulDiv(height, int(dpi), 96)};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, dpi);
    const int outerWidth = frame.right - frame.left;
    const int outerHeight = frame.bottom - frame.top;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &area = monitor.rcWork;
    const int left = std::max(area.left, area.left + (area.right - area.left - outerWidth) / 2);
    const int top = std::max(area.top, area.top + (area.bottom - area.top - outerHeight) / 2);
    SetWindowPos(window, nullptr, left, top, outerWidth, outerHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
