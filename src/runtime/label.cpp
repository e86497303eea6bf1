/*
 * Holds a caption and reports each read or write first, so an operation failed by the observer
 * leaves it unchanged.
 */
#include "label.h"

namespace rt {

QString Label::Caption() const
{
    operation();
    return caption_;
}

void Label::setCaption(const QString &caption)
{
    operation();
    caption_ = caption;
    changed();
}

void Label::bind(View view, const QString &initial)
{
    view_ = std::move(view);
    // Sets the starting caption without an operation or a queued change.
    caption_ = initial;
}

void Label::present()
{
    if (view_)
        view_(caption_);
}

} // namespace rt
