#pragma once

#include "text_control.h"

namespace rt {

// A text box: its whole text, CR LF line breaks included.
class TextBox : public TextControl {
public:
    TextBox(Runtime &runtime, rt::Text name, rt::Text text = {})
        : TextControl(runtime, std::move(name), std::move(text))
    {
    }

    rt::Text Text() const { return value(); }
    void setText(const rt::Text &text) { setValue(text); }
};

} // namespace rt
