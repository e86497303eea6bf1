#include "platform_start_guard.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

// The handler that was there before the guard: held messages go on to it.
QtMessageHandler passOn = nullptr;
// Qt may log from its event reader thread while the main thread is still starting.
std::mutex heldLock;
std::vector<HeldMessage> held;
bool displayRefused = false;

void replayHeld()
{
    const std::lock_guard lock(heldLock);
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        passOn(message.type, context, message.text);
    }
    held.clear();
}

// The one line said when there is no display; display is the value of DISPLAY, or null.
QByteArray noDisplayLine(const char *display)
{
    QByteArray which = "DISPLAY is not set";
    if (display && *display) {
        // The variable comes from outside: show it, but not its control characters.
        which = "DISPLAY=";
        for (const char *c = display; *c; ++c)
            which += (*c >= 0x20 && *c < 0x7F) ? *c : '?';
    }
    return "Soravin: не е намерен графичен дисплей; стартирайте програмата от графичния "
           "работен плот. / No graphical display found; run the program from a desktop "
           "session. (" +
           which + ")\n";
}

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const char *category = context.category ? context.category : "default";
    std::unique_lock lock(heldLock);
    // The X11 platform plugin's way of saying that the display did not answer.
    if (std::string(category) == "qt.qpa.xcb" &&
        text.startsWith(QLatin1String("could not connect to display")))
        displayRefused = true;
    if (type != QtFatalMsg) {
        held.push_back({type, category, text});
        return;
    }
    lock.unlock();
    // No platform plugin could start. Where the reason is the display, one line says it all;
    // anything else keeps Qt's own account of it.
    if (displayRefused) {
        std::fputs(noDisplayLine(std::getenv("DISPLAY")).constData(), stderr);
    } else {
        replayHeld();
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fputs("Soravin: графичната среда не можа да се стартира. / "
                   "The window system could not be started.\n",
                   stderr);
    }
    std::fflush(stderr);
    // Nothing has been built yet that needs tearing down.
    std::_Exit(1);
}

} // namespace

PlatformStartGuard::PlatformStartGuard()
{
    passOn = qInstallMessageHandler(holdOrEnd);
}

PlatformStartGuard::~PlatformStartGuard()
{
    qInstallMessageHandler(passOn);
    replayHeld();
}
