#pragma once

#include "text_control.h"

namespace rt {

// A text box: its whole text, CR LF line breaks included.
class TextBox : public TextControl {
public:
    TextBox(Runtime &runtime, QString name, QString text = {})
        : TextControl(runtime, std::move(name), std::move(text))
    {
    }

    QString Text() const { return value(); }
    void setText(const QString &text) { setValue(text); }
};

} // namespace rt
