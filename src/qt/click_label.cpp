#include "click_label.h"

#include <QAccessible>
#include <QMouseEvent>

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    QLabel::mousePressEvent(event);
    // The press and the release are this label's. Left to travel on, the press would reach the
    // frame around the digit cells, whose hit test lays out the frame's caption anew each time.
    if (event->button() == Qt::LeftButton)
        event->accept();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        event->accept();
    if (click)
        emit clicked();
}

void ClickLabel::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    // A label with an accessible name of its own announces no change of its text by itself.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
