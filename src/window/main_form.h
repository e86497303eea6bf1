#pragma once

#include "analysis/digit_checks.h"
#include "runtime/control_array.h"
#include "runtime/label.h"
#include "runtime/list_box.h"
#include "runtime/runtime.h"
#include "runtime/text_box.h"

#include <cstdint>

// The form "Soravin" as its procedures see it: the eleven digit cells, the two text boxes
// (the output box and the hidden quote box) and the hidden digit counters, with the
// procedure ResetDigits and the form's three event handlers. It knows no window: a front end
// binds each control to a widget and delivers the events through the form's runtime.
class MainForm {
public:
    static constexpr int kDigitCells = 11;
    static constexpr int kTextBoxes = 2;
    static constexpr int kCommands = 2;

    MainForm();
    MainForm(const MainForm &) = delete;
    MainForm &operator=(const MainForm &) = delete;

    // Who reports the form's run-time errors, and who watches its control operations.
    rt::Runtime &runtime() { return runtime_; }

    // The controls. Their state is the program's whole state.
    const rt::ControlArray<rt::Label> &digitCells() const { return cells_; }
    const rt::ControlArray<rt::TextBox> &textBoxes() const { return textBoxes_; }
    const rt::ControlArray<rt::ListBox> &digitCounters() const { return counters_; }

    // The events, each delivered through the runtime's event boundary: the form is loaded
    // (once, after its controls are bound), a digit cell is clicked, a command button is
    // clicked (0 the check "Провери", 1 the clear "Чисти").
    void load();
    void clickDigitCell(std::int16_t index);
    void clickCommand(std::int16_t index);

    // Sets every digit cell to 0.
    void ResetDigits();

    // What a screen reader reads for a digit cell showing a digit: its place, counted from
    // 1, and the digit ("Клетка 3: 7").
    static rt::Text digitCellName(int index, const rt::Text &digit);

    // The handlers of those events, as the runtime runs them.
    void onLoad();
    void onDigitCellClick(std::int16_t index);
    void onCommandClick(std::int16_t index);

private:
    rt::Runtime runtime_;
    rt::ControlArray<rt::Label> cells_;       // "Label2"
    rt::ControlArray<rt::TextBox> textBoxes_; // "Text1"
    rt::ControlArray<rt::ListBox> counters_;  // "List1"
    DigitChecks checks_;
};
