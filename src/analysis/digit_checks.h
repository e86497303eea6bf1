#pragma once

#include "runtime/control_array.h"
#include "runtime/label.h"
#include "runtime/list_box.h"
#include "runtime/text_box.h"

// The check behind "Провери": which digits of the row repeat and how often, then which
// neighbouring cells hold equal digits. Everything is read from and written to the form's
// controls: the digit cells, the output box (text box 0) and the digit counters (the rows
// of counter list 0, one per digit).
class DigitChecks {
public:
    DigitChecks(const rt::ControlArray<rt::Label> &cells,
                const rt::ControlArray<rt::TextBox> &textBoxes,
                const rt::ControlArray<rt::ListBox> &counters)
        : cells_(cells), textBoxes_(textBoxes), counters_(counters)
    {
    }

    // Replaces the output box's text with the repeated-digit report, counting the digits in
    // the counters' rows, then runs CheckPlateau.
    void CheckDirichlet() const;
    // Appends the report on neighbouring cells with equal digits.
    void CheckPlateau() const;

private:
    const rt::ControlArray<rt::Label> &cells_;
    const rt::ControlArray<rt::TextBox> &textBoxes_;
    const rt::ControlArray<rt::ListBox> &counters_;
};
