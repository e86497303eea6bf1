#pragma once

#include "layout.h"

#include <vector>
#include <windows.h>

// Builds the form's controls from the layout rows as Win32 child windows of the form, once,
// at the form's resolution, and hands back the windows of the control arrays that the
// form's procedures and events use.
class FormBuilder {
public:
    // A built control with the layout row it was made from.
    struct Handle {
        const layout::ControlRow *row;
        HWND window;
    };

    // Each array's controls in Index order.
    struct Controls {
        std::vector<Handle> digitCells;
        std::vector<Handle> commandButtons;
        std::vector<Handle> textBoxes;
        std::vector<Handle> digitCounters;
        Handle title{};
        Handle frame{};
    };

    // `dpi`: the form's dots per inch; twips become pixels at that resolution.
    FormBuilder(HWND form, const layout::FormSettings &settings,
                std::span<const layout::ControlRow> rows, UINT dpi);
    ~FormBuilder();
    FormBuilder(const FormBuilder &) = delete;
    FormBuilder &operator=(const FormBuilder &) = delete;

    const Controls &controls() const { return controls_; }

    // The control ID of a row's window: fixed per array (title 100, frame 110, cells 200 +
    // Index, buttons 300 + Index, text boxes 400 + Index, counters 500 + Index).
    static int controlId(const layout::ControlRow &row);

    // Pixels at the form's resolution for a measure in twips.
    static int pixels(int twips, UINT dpi) { return MulDiv(twips, int(dpi), 1440); }

private:
    Controls controls_;
    std::vector<HFONT> fonts_;
};
