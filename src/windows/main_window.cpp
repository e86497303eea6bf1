#include "main_window.h"

#include "app_info.h"
#include "cell_accessible.h"
#include "win_text.h"

#include <commctrl.h>

namespace {

constexpr wchar_t kWindowClass[] = L"SoravinMainWindow";
// The window cannot be resized or minimised: a title bar with the icon, the system menu and
// the close button.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// The output box: Tab moves on instead of being typed, and Ctrl+A selects all of its text.
LRESULT CALLBACK outputBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR)
{
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DefSubclassProc(box, message, wParam, lParam);
        const MSG *key = reinterpret_cast<const MSG *>(lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_TAB)
            code &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
        return code & ~DLGC_HASSETSEL; // keep the selection when the focus comes back
    }
    case WM_CHAR:
        if (wParam == 1) { // Ctrl+A
            SendMessageW(box, EM_SETSEL, 0, -1);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

// Windows labels a message box's button in the system's language; the program speaks
// Bulgarian whatever the system's language is, as its window does.
HHOOK errorBoxHook = nullptr;

LRESULT CALLBACK errorBoxProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE)
        SetDlgItemTextW(HWND(wParam), IDOK, L"Добре");
    return CallNextHookEx(errorBoxHook, code, wParam, lParam);
}

void showError(HWND owner, const rt::RuntimeError &error)
{
    errorBoxHook = SetWindowsHookExW(WH_CBT, errorBoxProc, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, wide(error.report()), L"" SORAVIN_NAME, MB_OK | MB_ICONERROR);
    if (errorBoxHook)
        UnhookWindowsHookEx(errorBoxHook);
    errorBoxHook = nullptr;
}

} // namespace

MainWindow::MainWindow(HINSTANCE instance) : instance_(instance)
{
    formBrush_ = CreateSolidBrush(COLORREF(layout::kForm.backColour));

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &MainWindow::windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = HICON(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
    windowClass.hIconSm = HICON(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = formBrush_;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    const rt::Text title = rt::fromUtf8(SORAVIN_PUBLISHER_URL " " SORAVIN_NAME);
    // Made hidden, so that its controls and size follow the resolution of its own monitor.
    window_ = CreateWindowExW(0, kWindowClass, wide(title), kWindowStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance, this);
    const UINT dpi = GetDpiForWindow(window_);
    build(dpi);
    place(dpi);

    form_.runtime().setReporter(
        [this](const rt::RuntimeError &error) { showError(window_, error); });
    form_.load();
}

MainWindow::~MainWindow()
{
    if (window_)
        DestroyWindow(window_);
    for (const auto &[control, brush] : brushes_)
        DeleteObject(brush);
    DeleteObject(formBrush_);
}

void MainWindow::build(UINT dpi)
{
    builder_ = std::make_unique<FormBuilder>(window_, layout::kForm, layout::controls(), dpi);
    const FormBuilder::Controls &controls = builder_->controls();

    for (int i = 0; i < MainForm::kDigitCells; ++i) {
        const auto [row, cell] = controls.digitCells.at(i);
        form_.digitCells().member(i).bind(
            [cell](const rt::Text &caption) { cell_accessible::setCaption(cell, caption); },
            rt::fromUtf8(row->text));
        cell_accessible::attach(cell, i);
    }
    for (int i = 0; i < MainForm::kTextBoxes; ++i) {
        const auto [row, box] = controls.textBoxes.at(i);
        const rt::Text initial = rt::fromUtf8(row->text);
        SetWindowTextW(box, wide(initial));
        form_.textBoxes().member(i).bind(
            [box](const rt::Text &text) { SetWindowTextW(box, wide(text)); }, initial);
    }
    HWND counters = controls.digitCounters.at(0).window;
    form_.digitCounters().member(0).bind([counters](const std::vector<rt::Text> &rows) {
        SendMessageW(counters, LB_RESETCONTENT, 0, 0);
        for (const rt::Text &row : rows)
            SendMessageW(counters, LB_ADDSTRING, 0, LPARAM(wide(row)));
    });

    outputBox_ = controls.textBoxes.at(0).window;
    SetWindowSubclass(outputBox_, outputBoxProc, 1, 0);

    // Every control with a colour of its own in the layout paints its background in it.
    auto paintSolid = [this](const FormBuilder::Handle &handle) {
        if (handle.row->backColour != layout::kDefaultColour)
            brushes_[handle.window] = CreateSolidBrush(COLORREF(handle.row->backColour));
    };
    for (const FormBuilder::Handle &cell : controls.digitCells)
        paintSolid(cell);
    for (const FormBuilder::Handle &button : controls.commandButtons)
        paintSolid(button);
    paintSolid(controls.title);
    paintSolid(controls.frame);
}

SIZE MainWindow::frameSize(UINT dpi)
{
    RECT frame = {0, 0, FormBuilder::pixels(layout::kForm.clientWidth, dpi),
                  FormBuilder::pixels(layout::kForm.clientHeight, dpi)};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void MainWindow::place(UINT dpi)
{
    const auto [width, height] = frameSize(dpi);

    // Centred on the work area of its monitor, and never above or left of it.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &area = monitor.rcWork;
    const int left = std::max(area.left, area.left + (area.right - area.left - width) / 2);
    const int top = std::max(area.top, area.top + (area.bottom - area.top - height) / 2);
    SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int MainWindow::run()
{
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    SetFocus(outputBox_);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab and Shift+Tab between the output box and the two buttons.
        if (IsDialogMessageW(window_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *self =
            static_cast<MainWindow *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(self));
    }
    auto *self = reinterpret_cast<MainWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
        return colourOf(HDC(wParam), HWND(lParam));
    case WM_DRAWITEM:
        drawButton(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
        return TRUE;
    case WM_DPICHANGED: {
        // Moved to a monitor of another resolution: the same form at that one, where Windows
        // puts it, but sized for the layout rather than scaled from the old size.
        const UINT dpi = HIWORD(wParam);
        builder_->rescale(dpi);
        const auto [width, height] = frameSize(dpi);
        const RECT &suggested = *reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(window_, nullptr, suggested.left, suggested.top, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // Where the title bar and borders keep another resolution than the client (Wine's
        // do), the client area is still made the layout's size.
        RECT client;
        GetClientRect(window_, &client);
        const int wantWidth = FormBuilder::pixels(layout::kForm.clientWidth, dpi);
        const int wantHeight = FormBuilder::pixels(layout::kForm.clientHeight, dpi);
        if (client.right != wantWidth || client.bottom != wantHeight)
            SetWindowPos(window_, nullptr, 0, 0, width + wantWidth - client.right,
                         height + wantHeight - client.bottom,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY:
        window_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void MainWindow::onCommand(int id, int code)
{
    // The second click of a fast double click arrives as a double click: it counts too.
    if (id >= 200 && id < 200 + MainForm::kDigitCells &&
        (code == STN_CLICKED || code == STN_DBLCLK))
        form_.clickDigitCell(std::int16_t(id - 200));
    else if (id >= 300 && id < 300 + MainForm::kCommands &&
             (code == BN_CLICKED || code == BN_DOUBLECLICKED))
        form_.clickCommand(std::int16_t(id - 300));
}

LRESULT MainWindow::colourOf(HDC dc, HWND control)
{
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const auto found = brushes_.find(control);
    if (found != brushes_.end()) {
        LOGBRUSH brush;
        GetObjectW(found->second, sizeof brush, &brush);
        SetBkColor(dc, brush.lbColor);
        return LRESULT(found->second);
    }
    // The read-only text boxes keep the colours of a text box, not of a label.
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    if (lstrcmpiW(className, L"Edit") == 0) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return LRESULT(GetSysColorBrush(COLOR_WINDOW));
    }
    SetBkColor(dc, COLORREF(layout::kForm.backColour));
    return LRESULT(formBrush_);
}

void MainWindow::drawButton(const DRAWITEMSTRUCT &item)
{
    RECT face = item.rcItem;
    const bool pressed = item.itemState & ODS_SELECTED;
    const auto found = brushes_.find(item.hwndItem);
    FillRect(item.hDC, &face,
             found != brushes_.end() ? found->second : GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(item.hDC, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);

    const rt::Text caption = windowText(item.hwndItem);
    const HGDIOBJ old =
        SelectObject(item.hDC, HGDIOBJ(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(0, 0, 0));
    RECT text = face;
    if (pressed)
        OffsetRect(&text, 1, 1);
    DrawTextW(item.hDC, wide(caption), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(item.hDC, old);
    if (item.itemState & ODS_FOCUS) {
        InflateRect(&face, -2, -2);
        DrawFocusRect(item.hDC, &face);
    }
}
