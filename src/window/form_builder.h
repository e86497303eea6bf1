#pragma once

#include "layout.h"

#include <QHash>
#include <QString>

class QWidget;

// Builds the form's controls from the layout rows, once, as children of the form.
class FormBuilder {
public:
    struct Built {
        const layout::ControlRow *row;
        QWidget *widget;
    };

    // Applies the form's own settings and creates every control of the rows.
    FormBuilder(QWidget *form, const layout::FormSettings &settings,
                std::span<const layout::ControlRow> rows);

    // The control "Label2", 3 or "Frame1", -1, as built.
    const Built &control(const char *name, int index = -1) const;

    // "Label2(3)", "Frame1": also the widgets' object names.
    static QString controlName(const char *name, int index);

private:
    QHash<QString, Built> built_;
};

// A text as a Qt text widget shows it: CR LF line breaks become the LF that Qt uses.
QString displayText(const QString &text);
