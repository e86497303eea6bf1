// Linked into the start-up benchmark's programs: ends the process as soon as the first frame
// of its top-level window has been painted and handed to the window system, and prints the
// window's size, so that both programs stop at the same point and the sizes can be compared.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            seen_ = true;
            // The window's own paint comes first; its children are painted and the frame is
            // flushed in the same pass, so the queued call runs once the frame is complete.
            auto *window = static_cast<QWidget *>(watched);
            QMetaObject::invokeMethod(
                this, [window] { finish(window->size()); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void finish(QSize size)
    {
        QGuiApplication::sync();
        std::printf("%dx%d\n", size.width(), size.height());
        std::fflush(stdout);
        // Tearing down is not start-up: neither program runs its destructors.
        _exit(0);
    }

    bool seen_ = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(
        new FirstFrameProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
