#pragma once

#include "runtime/control_array.h"
#include "runtime/label.h"
#include "runtime/list_box.h"
#include "runtime/text_box.h"

// The check behind "Провери": which digits of the row repeat and how often, then which
// neighbouring cells hold equal digits. Everything is read from and written to the controls.
class DigitChecks {
public:
    DigitChecks(const rt::ControlArray<rt::Label> &Label2,
                const rt::ControlArray<rt::TextBox> &Text1,
                const rt::ControlArray<rt::ListBox> &List1)
        : Label2(Label2), Text1(Text1), List1(List1)
    {
    }

    // Replaces the output box's text with the repeated-digit report, counting the digits in
    // the rows of List1(0), then runs CheckPlateau.
    void CheckDirichlet() const;
    // Appends the report on neighbouring cells with equal digits.
    void CheckPlateau() const;

private:
    const rt::ControlArray<rt::Label> &Label2;
    const rt::ControlArray<rt::TextBox> &Text1;
    const rt::ControlArray<rt::ListBox> &List1;
};
