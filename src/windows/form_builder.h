#pragma once

#include "layout.h"

#include <vector>
#include <windows.h>

// Builds the form's controls from the layout rows as Win32 child windows of the form, once,
// at the form's resolution, and hands back the windows of the control arrays that the
// form's procedures and events use. When the form moves to a monitor of another resolution,
// the same controls are measured and lettered again for it.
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

    // Places, sizes and fonts for another resolution; the controls and their texts stay.
    void rescale(UINT dpi);

    // The control ID of a row's window: fixed per array (title 100, frame 110, cells 200 +
    // Index, buttons 300 + Index, text boxes 400 + Index, counters 500 + Index).
    static int controlId(const layout::ControlRow &row);

    // Pixels at the form's resolution for a measure in twips.
    static int pixels(int twips, UINT dpi) { return MulDiv(twips, int(dpi), 1440); }

private:
    // The form's font and the digits' font at a resolution: one each, whatever the rows.
    void makeFonts(UINT dpi);
    HFONT fontOf(const layout::ControlRow &row) const;
    void place(const Handle &handle, UINT dpi, bool redraw) const;

    const layout::FormSettings &settings_;
    std::span<const layout::ControlRow> rows_;
    Controls controls_;
    std::vector<Handle> built_; // every control, in the order made
    std::vector<HFONT> fonts_;
    HFONT formFont_ = nullptr;
    HFONT digitFont_ = nullptr;
};
