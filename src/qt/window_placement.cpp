#include "window_placement.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

WindowPlacement::WindowPlacement(QWidget *window) : QObject(window), window_(window)
{
    place();
    window->installEventFilter(this);
}

QRect WindowPlacement::placedFrame(QSize frame, const QRect &available)
{
    QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame, available);
    // A frame larger than the screen hangs off its right and bottom edges, not off the top.
    placed.moveTopLeft(
        {std::max(placed.left(), available.left()), std::max(placed.top(), available.top())});
    return placed;
}

void WindowPlacement::place()
{
    const QScreen *screen = window_->screen();
    if (!screen)
        return;
    // Until the window manager has framed the window, its frame is the window itself.
    const QWindow *handle = window_->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    // A top-level widget's position is that of its frame.
    window_->move(
        placedFrame(window_->size().grownBy(frame), screen->availableGeometry()).topLeft());
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // Framing a window moves it: the window manager puts the frame where the window was.
    if (watched == window_ && event->type() == QEvent::Move) {
        const QWindow *handle = window_->windowHandle();
        if (handle && !handle->frameMargins().isNull()) {
            window_->removeEventFilter(this);
            place();
        }
    }
    return QObject::eventFilter(watched, event);
}
