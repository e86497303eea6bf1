#pragma once

#include "expected_window.h"
#include "form_state.h"
#include "main_window.h"
#include "operation_faults.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <memory>
#include <vector>

// The real main window, shown on the offscreen platform and driven by real input events
// through its window, so that the toolkit finds the widget under the mouse as it does for a
// user. Error reports are collected instead of shown in a message box; every control
// operation goes past an OperationFaults, which can make one fail.
class WindowDriver {
public:
    WindowDriver();
    WindowDriver(const WindowDriver &) = delete;
    WindowDriver &operator=(const WindowDriver &) = delete;
    ~WindowDriver();

    // The real window, and the form it shows.
    MainWindow &window() const { return *window_; }
    MainForm &form() const { return window_->form(); }
    OperationFaults &faults() const { return *faults_; }
    std::vector<rt::RuntimeError> &reports() { return reports_; }
    const std::vector<rt::RuntimeError> &reports() const { return reports_; }
    const ExpectedWindow &expected() const { return expectedWindow(); }

    QWidget *widget(const QString &name) const;
    QLabel *cell(int i) const;
    QPushButton *button(int i) const;
    QPlainTextEdit *outputBox() const;
    QListWidget *counterList() const;

    // Clicks at a point of the form's client area, or of a widget; cells and buttons at the
    // middle of the place where they are expected.
    void clickAt(QPoint formPoint) const;
    void clickAt(const QWidget *target, QPoint point) const;
    void doubleClickAt(QPoint formPoint) const;
    void clickCell(int i, int times = 1) const;
    void clickButton(int i) const;
    void check() const { clickButton(0); }
    void clear() const { clickButton(1); }
    // Clicks each cell as often as its digit, from the row of zeros.
    void enterRow(const QString &digits) const;
    // A key pressed and released in the widget that has the focus.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    void typeText(const QString &text) const;

    // What the controls hold, read through the runtime objects.
    FormState state() const;
    QString captions() const { return state().captions.join(QString()); }
    QString outputText() const;
    QStringList counters() const { return state().counters; }
    // What the widgets show; the output box's text with CR LF, as the program wrote it.
    FormState shown() const;
    QString shownRow() const { return shown().captions.join(QString()); }
    QStringList shownCounters() const { return shown().counters; }
    // The object name of the widget with the focus, empty for none.
    QString focusName() const;
    bool hiddenStayHidden() const;

    // Puts a state into the controls and their widgets outside any event, as a test's
    // starting point.
    void setState(const FormState &state) const;

private:
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<OperationFaults> faults_;
    std::vector<rt::RuntimeError> reports_;
};

// Report lines as the program writes them, each followed by CR LF.
QString crlfLines(const QStringList &lines);
// A text as a QPlainTextEdit gives it back: CR LF become LF.
QString withLf(QString text);
