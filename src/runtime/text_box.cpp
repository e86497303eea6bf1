/*
 * Holds a box's text: Text() and setText() call operation() before touching it, and present()
 * hands it to the bound view.
 */
#include "text_box.h"

namespace rt {

QString TextBox::Text() const
{
    operation();
    return text_;
}

void TextBox::setText(const QString &text)
{
    operation();
    text_ = text;
    changed();
}

void TextBox::bind(View view, const QString &initial)
{
    view_ = std::move(view);
    text_ = initial;
}

void TextBox::present()
{
    if (view_)
        view_(text_);
}

} // namespace rt
