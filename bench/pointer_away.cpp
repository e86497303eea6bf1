// Moves the X server's pointer to the top-left corner of its screen before the start-up runs:
// a pointer over a window's text box would have each program load the text cursor's image.
// Qt's QCursor::setPos sends the X server a WarpPointer request.
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QPoint corner = QGuiApplication::primaryScreen()->geometry().topLeft();
    QCursor::setPos(corner);
    QGuiApplication::sync();
    const QPoint now = QCursor::pos();
    if (now != corner) {
        std::fprintf(stderr, "the pointer stayed at %d,%d\n", now.x(), now.y());
        return 1;
    }
    return 0;
}
