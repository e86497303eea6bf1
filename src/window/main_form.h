#pragma once

#include "analysis/digit_checks.h"
#include "runtime/control_array.h"
#include "runtime/label.h"
#include "runtime/list_box.h"
#include "runtime/runtime.h"
#include "runtime/text_box.h"

#include <QWidget>

// The main window, the form "Soravin": eleven digit cells, the check and clear buttons and
// the output box, with the form's procedures and its three event handlers.
class MainForm : public QWidget {
    Q_OBJECT

public:
    explicit MainForm(QWidget *parent = nullptr);

    // The form's runtime: who reports its errors, and the test seam for failing operations.
    rt::Runtime &runtime() { return runtime_; }

    // The controls that the procedures use. Their state is the program's whole state.
    const rt::ControlArray<rt::Label> &digitCells() const { return Label2; }
    const rt::ControlArray<rt::TextBox> &textBoxes() const { return Text1; }
    const rt::ControlArray<rt::ListBox> &digitCounters() const { return List1; }

    void ResetDigits();

    // The event handlers, as the runtime delivers the events.
    void Form_Load();
    void Label2_Click(qint16 Index);
    void Command1_Click(qint16 Index);

private:
    rt::Runtime runtime_;
    rt::ControlArray<rt::Label> Label2;
    rt::ControlArray<rt::TextBox> Text1;
    rt::ControlArray<rt::ListBox> List1;
    DigitChecks checks_;
};
