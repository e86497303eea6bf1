#include "form_builder.h"

#include "win_text.h"

#include <algorithm>
#include <commctrl.h>
#include <cstring>

namespace {

bool isArray(const layout::ControlRow &row, const char *array)
{
    return std::strcmp(row.name, array) == 0;
}

// The frame holds the digit cells, so their notifications and colour requests reach it
// first: it passes them on to the form, as if the cells were the form's own.
LRESULT CALLBACK frameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR)
{
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_DRAWITEM:
        return SendMessageW(GetParent(frame), message, wParam, lParam);
    case WM_ERASEBKGND: {
        // A group box paints only its line and caption; inside it the frame's colour, which
        // the form hands out as for any of its controls.
        const HDC dc = HDC(wParam);
        const auto brush =
            HBRUSH(SendMessageW(GetParent(frame), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(frame)));
        RECT inside;
        GetClientRect(frame, &inside);
        FillRect(dc, &inside, brush);
        return TRUE;
    }
    default:
        return DefSubclassProc(frame, message, wParam, lParam);
    }
}

DWORD styleOf(const layout::ControlRow &row)
{
    DWORD style = WS_CHILD | (row.visible ? WS_VISIBLE : 0);
    switch (row.cls) {
    case layout::ControlClass::Label:
        style |= row.alignment == layout::Alignment::Centre ? SS_CENTER | SS_CENTERIMAGE : SS_LEFT;
        // A digit cell reports its clicks; the title is text.
        if (isArray(row, layout::kDigitCellArray))
            style |= SS_NOTIFY;
        return style;
    case layout::ControlClass::Frame:
        return style | BS_GROUPBOX;
    case layout::ControlClass::CommandButton:
        // Drawn by the form, in the button's own colour.
        return style | BS_OWNERDRAW | WS_TABSTOP;
    case layout::ControlClass::TextBox:
        return style | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL |
               (row.tabIndex >= 0 ? WS_TABSTOP : 0);
    case layout::ControlClass::ListBox:
        return style | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
    }
    return style;
}

const wchar_t *classOf(layout::ControlClass cls)
{
    switch (cls) {
    case layout::ControlClass::Label:
        return L"STATIC";
    case layout::ControlClass::Frame:
    case layout::ControlClass::CommandButton:
        return L"BUTTON";
    case layout::ControlClass::TextBox:
        return L"EDIT";
    case layout::ControlClass::ListBox:
        return L"LISTBOX";
    }
    return L"STATIC";
}

} // namespace

int FormBuilder::controlId(const layout::ControlRow &row)
{
    const int index = std::max(row.index, 0);
    if (isArray(row, "Label1"))
        return 100 + index;
    if (isArray(row, "Frame1"))
        return 110;
    if (isArray(row, layout::kDigitCellArray))
        return 200 + index;
    if (isArray(row, layout::kCommandArray))
        return 300 + index;
    if (isArray(row, layout::kTextBoxArray))
        return 400 + index;
    if (isArray(row, layout::kCounterArray))
        return 500 + index;
    return 900;
}

FormBuilder::FormBuilder(HWND form, const layout::FormSettings &settings,
                         std::span<const layout::ControlRow> rows, UINT dpi)
    : settings_(settings), rows_(rows)
{
    const HINSTANCE instance = HINSTANCE(GetWindowLongPtrW(form, GWLP_HINSTANCE));
    makeFonts(dpi);

    // On Windows the Tab key follows the order of the form's children from the front, so
    // they are put in order of their tab index; no two shown ones that overlap disagree. The
    // cells lie in the frame, the higher index in front.
    std::vector<const layout::ControlRow *> order;
    for (const layout::ControlRow &row : rows)
        order.push_back(&row);
    std::stable_sort(order.begin(), order.end(),
                     [](const layout::ControlRow *a, const layout::ControlRow *b) {
                         if (a->container != b->container)
                             return a->container == layout::Container::Form;
                         if (a->container == layout::Container::Frame1)
                             return a->stacking > b->stacking;
                         return a->tabIndex < b->tabIndex;
                     });

    for (const layout::ControlRow *row : order) {
        const bool inFrame = row->container == layout::Container::Frame1;
        HWND parent = inFrame ? controls_.frame.window : form;
        const rt::Text text =
            row->cls == layout::ControlClass::TextBox || row->cls == layout::ControlClass::ListBox
                ? rt::Text()
                : rt::fromUtf8(row->text);
        const DWORD exStyle =
            row->cls == layout::ControlClass::TextBox || row->cls == layout::ControlClass::ListBox
                ? WS_EX_CLIENTEDGE
                : 0;
        HWND window = CreateWindowExW(
            exStyle, classOf(row->cls), wide(text), styleOf(*row), 0, 0, 0, 0, parent,
            reinterpret_cast<HMENU>(INT_PTR(controlId(*row))), instance, nullptr);
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        built_.push_back({row, window});
        place(built_.back(), dpi, false);

        if (row->cls == layout::ControlClass::Frame) {
            controls_.frame = {row, window};
            SetWindowSubclass(window, frameProc, 1, 0);
        } else if (isArray(*row, "Label1")) {
            controls_.title = {row, window};
        }
        auto add = [&](std::vector<Handle> &handles) { handles.push_back({row, window}); };
        if (isArray(*row, layout::kDigitCellArray))
            add(controls_.digitCells);
        else if (isArray(*row, layout::kCommandArray))
            add(controls_.commandButtons);
        else if (isArray(*row, layout::kTextBoxArray))
            add(controls_.textBoxes);
        else if (isArray(*row, layout::kCounterArray))
            add(controls_.digitCounters);
    }

    // The cells were made front first; each array is handed back in Index order.
    for (auto *handles : {&controls_.digitCells, &controls_.commandButtons, &controls_.textBoxes,
                          &controls_.digitCounters})
        std::sort(handles->begin(), handles->end(),
                  [](const Handle &a, const Handle &b) { return a.row->index < b.row->index; });
}

FormBuilder::~FormBuilder()
{
    for (HFONT font : fonts_)
        DeleteObject(font);
}

void FormBuilder::makeFonts(UINT dpi)
{
    auto make = [dpi](const layout::FontSpec *spec) {
        return CreateFontW(-MulDiv(spec->points, int(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                           FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN,
                           wide(rt::fromUtf8(spec->family)));
    };
    formFont_ = make(settings_.font);
    digitFont_ = nullptr;
    fonts_ = {formFont_};
    for (const layout::ControlRow &row : rows_)
        if (row.font != settings_.font && !digitFont_) {
            digitFont_ = make(row.font);
            fonts_.push_back(digitFont_);
        }
}

HFONT FormBuilder::fontOf(const layout::ControlRow &row) const
{
    return row.font != settings_.font && digitFont_ ? digitFont_ : formFont_;
}

void FormBuilder::place(const Handle &handle, UINT dpi, bool redraw) const
{
    const layout::ControlRow &row = *handle.row;
    SetWindowPos(handle.window, nullptr, pixels(row.left, dpi), pixels(row.top, dpi),
                 pixels(row.width, dpi), pixels(row.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(handle.window, WM_SETFONT, WPARAM(fontOf(row)), redraw);
}

void FormBuilder::rescale(UINT dpi)
{
    // The old fonts go only once no control uses them any more.
    const std::vector<HFONT> old = fonts_;
    makeFonts(dpi);
    for (const Handle &handle : built_)
        place(handle, dpi, true);
    for (HFONT font : old)
        DeleteObject(font);
}
