/*
 * Forwards the caption to TextControl, whose value() and setValue() do the work; a caption left
 * out starts as empty text.
 */
#pragma once

#include "text_control.h"

namespace rt {

// A label: one caption.
class Label : public TextControl {
public:
    Label(Runtime &runtime, Text name, Text caption = {})
        : TextControl(runtime, std::move(name), std::move(caption))
    {
    }

    Text Caption() const { return value(); }
    void setCaption(const Text &caption) { setValue(caption); }
};

} // namespace rt
