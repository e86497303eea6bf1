#pragma once

#include "main_form.h"

#include <QWidget>

// The main window on Qt: the form's controls built as widgets from the layout, each bound to
// the control it shows, and the widgets' clicks delivered to the form as its events.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

    MainForm &form() { return form_; }

    // The form's runtime and controls, for tests and benchmarks that drive the window.
    rt::Runtime &runtime() { return form_.runtime(); }
    const rt::ControlArray<rt::Label> &digitCells() const { return form_.digitCells(); }
    const rt::ControlArray<rt::TextBox> &textBoxes() const { return form_.textBoxes(); }
    const rt::ControlArray<rt::ListBox> &digitCounters() const { return form_.digitCounters(); }

private:
    MainForm form_;
};
