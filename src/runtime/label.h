#pragma once

#include "control.h"

#include <functional>

namespace rt {

// A label: one caption.
class Label : public Control {
public:
    using View = std::function<void(const QString &caption)>;

    Label(Runtime &runtime, QString name, QString caption = {})
        : Control(runtime, std::move(name)), caption_(std::move(caption))
    {
    }

    QString Caption() const;
    void setCaption(const QString &caption);

    // Binds the widget that shows the caption; it already shows the layout's initial one.
    void bind(View view, const QString &initial);

private:
    void present() override;

    QString caption_;
    View view_;
};

} // namespace rt
