#pragma once

#include <QLabel>

// A digit cell: a label that reports a click, the left button pressed and released over it.
// The second press of a double click counts as a press too, so a fast double click is two
// clicks.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Does what a click does: a screen reader's or a switch's press.
    void click() { emit clicked(); }
    // Shows a new caption and announces it to assistive technologies as part of the cell's
    // name. Showing the same caption again announces nothing.
    void setCaption(const QString &caption);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool pressed_ = false;
};
