#pragma once

#include "control.h"

#include <functional>

namespace rt {

// A control whose state is one text: a label's caption, a text box's text. The text is kept
// exactly as it was set.
class TextControl : public Control {
public:
    using View = std::function<void(const QString &text)>;

    // Binds the widget that shows the text; it already shows the layout's initial one.
    void bind(View view, const QString &initial);

protected:
    TextControl(Runtime &runtime, QString name, QString text)
        : Control(runtime, std::move(name)), text_(std::move(text))
    {
    }

    QString value() const;
    void setValue(const QString &text);

private:
    void present() override;

    QString text_;
    View view_;
};

} // namespace rt
