#include "text_control.h"

namespace rt {

QString TextControl::value() const
{
    operation();
    return text_;
}

void TextControl::setValue(const QString &text)
{
    operation();
    text_ = text;
    changed();
}

void TextControl::bind(View view, const QString &initial)
{
    view_ = std::move(view);
    text_ = initial;
}

void TextControl::present()
{
    if (view_)
        view_(text_);
}

} // namespace rt
