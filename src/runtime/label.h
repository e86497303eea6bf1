#pragma once

#include "text_control.h"

namespace rt {

// A label: one caption.
class Label : public TextControl {
public:
    Label(Runtime &runtime, QString name, QString caption = {})
        : TextControl(runtime, std::move(name), std::move(caption))
    {
    }

    QString Caption() const { return value(); }
    void setCaption(const QString &caption) { setValue(caption); }
};

} // namespace rt
