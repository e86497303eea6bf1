/*
 * Keeps one control's text and hands it to the bound view, if there is one, in present().
 */
#include "text_control.h"

namespace rt {

Text TextControl::value() const
{
    operation();
    return text_;
}

void TextControl::setValue(const Text &text)
{
    // Comes before the store, so an exception thrown here leaves the old text in place.
    operation();
    text_ = text;
    changed();
}

void TextControl::bind(View view, const Text &initial)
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
