#pragma once

#include "layout.h"

#include <QString>
#include <span>
#include <vector>

class ClickLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Builds the form's controls from the layout rows, once, as children of the form, and hands
// back the widgets of the control arrays that the form's procedures and events use.
class FormBuilder {
public:
    // A built widget with the layout row it was made from.
    template <typename Widget> struct Handle {
        const layout::ControlRow *row;
        Widget *widget;
    };

    // Each array's widgets in Index order: the digit cells, the check and clear buttons, the
    // output and quote boxes, the digit counters.
    struct Controls {
        std::vector<Handle<ClickLabel>> digitCells;
        std::vector<Handle<QPushButton>> commandButtons;
        std::vector<Handle<QPlainTextEdit>> textBoxes;
        std::vector<Handle<QListWidget>> digitCounters;
    };

    // Applies the form's own settings and creates every control of the rows.
    FormBuilder(QWidget *form, const layout::FormSettings &settings,
                std::span<const layout::ControlRow> rows);

    const Controls &controls() const { return controls_; }

private:
    Controls controls_;
};

// A text as a Qt text widget shows it: CR LF line breaks become the LF that Qt uses.
QString displayText(const QString &text);
