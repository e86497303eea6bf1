#pragma once

#include "control.h"

#include <functional>

namespace rt {

// A text box: its whole text, kept exactly as it was set (CR LF stays CR LF).
class TextBox : public Control {
public:
    using View = std::function<void(const QString &text)>;

    TextBox(Runtime &runtime, QString name, QString text = {})
        : Control(runtime, std::move(name)), text_(std::move(text))
    {
    }

    QString Text() const;
    void setText(const QString &text);

    // Binds the widget that shows the text; it already shows the layout's initial one.
    void bind(View view, const QString &initial);

private:
    void present() override;

    QString text_;
    View view_;
};

} // namespace rt
