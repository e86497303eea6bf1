#pragma once

#include "control.h"

#include <functional>

namespace rt {

// A control whose state is one text: a label's caption, a text box's text. The text is kept
// exactly as it was set.
class TextControl : public Control {
public:
    using View = std::function<void(const Text &text)>;

    // Binds the widget that shows the text; it already shows the layout's initial one.
    void bind(View view, const Text &initial);

protected:
    TextControl(Runtime &runtime, Text name, Text text)
        : Control(runtime, std::move(name)), text_(std::move(text))
    {
    }

    Text value() const;
    void setValue(const Text &text);

private:
    void present() override;

    Text text_;
    View view_;
};

} // namespace rt
