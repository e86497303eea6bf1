#pragma once

#include "form_model.h"
#include "main_window.h"
#include "operation_faults.h"

#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QListWidget;

// The real main window, shown on the offscreen platform and driven by real input events
// through its window, so the toolkit finds the widget under the mouse as for a user. Error
// reports are collected instead of shown in a message box.
class FormDriver {
public:
    FormDriver();
    FormDriver(const FormDriver &) = delete;
    FormDriver &operator=(const FormDriver &) = delete;
    ~FormDriver();

    MainWindow &form() const { return *form_; }
    // Counts, fails and interleaves the form's control operations.
    OperationFaults &faults() const { return *faults_; }
    std::vector<rt::RuntimeError> &reports() { return reports_; }

    // A left click at a point of the form's client area.
    void clickAt(QPoint formPoint) const;
    void doubleClickAt(QPoint formPoint) const;
    void clickCell(int i) const;
    void clickButton(int i) const;
    // A key pressed and released in the widget that has the focus.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    void typeText(const QString &text) const;

    // What the controls hold, read through the runtime objects.
    FormModel::State state() const;
    // What the widgets show; the output box's text with CR LF, as the program wrote it.
    FormModel::State shown() const;
    // The object name of the widget with the focus, empty for none.
    QString focusName() const;
    bool hiddenStayHidden() const;

    // Puts a state into the controls and their widgets outside any event, as a test's
    // starting point.
    void setState(const FormModel::State &state) const;

private:
    std::unique_ptr<MainWindow> form_;
    std::unique_ptr<OperationFaults> faults_;
    std::vector<rt::RuntimeError> reports_;
    std::vector<QLabel *> cells_;
    QPlainTextEdit *outputBox_ = nullptr;
    QListWidget *counterList_ = nullptr;
};

// Where the visible controls lie in the form's client area, in pixels, and what a click at
// a point reaches when the hidden controls are passed over.
namespace geometry {

enum class Target { Background, Title, Frame, Cell, Button, OutputBox, OutputScrollBar };

struct Hit {
    Target target;
    int index = -1; // the cell or the button
};

constexpr QRect kForm{0, 0, 502, 363};
constexpr QRect kTitle{88, 0, 305, 25};
constexpr QRect kFrame{96, 40, 289, 89};
constexpr QRect kButtons[2]{{48, 136, 121, 25}, {312, 136, 121, 25}};
constexpr QRect kOutputBox{16, 176, 465, 177};
// The output box's vertical scroll bar; a click there may leave the focus where it was.
constexpr int kScrollBarWidth = 24;

// Label2(i), in form coordinates: every 24 pixels, 25 wide, so neighbours share a strip.
constexpr QRect cell(int i)
{
    return {kFrame.left() + 16 + 24 * i, kFrame.top() + 24, 25, 57};
}

Hit hit(QPoint formPoint);

} // namespace geometry
