#pragma once

#include "main_form.h"

#include <QWidget>

// The main window on Qt: the form's controls built as widgets from the layout, each bound to
// the control it shows, and the widgets' clicks delivered to the form as its events.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

    // The form the window shows: its runtime and controls, for tests and benchmarks too.
    MainForm &form() { return form_; }

private:
    MainForm form_;
};
