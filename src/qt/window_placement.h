#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// Centres a top-level window on its screen as a whole, title bar and borders included, and
// keeps its frame's top-left corner on the screen so that the title bar and the close button
// stay within reach. The window manager adds the frame only after the window is shown, so the
// window is placed once when it is built and once more when its frame is known; after that the
// user may move it freely.
class WindowPlacement : public QObject {
public:
    explicit WindowPlacement(QWidget *window);

    // Where a frame of the given size goes on a screen's available area.
    static QRect placedFrame(QSize frame, const QRect &available);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *window_;
};
