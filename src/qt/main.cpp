/*
 * Starts Qt with the guard held only during QApplication's construction, then runs the window
 * until the event loop ends.
 */
#include "main_window.h"
#include "platform_start_guard.h"
#include "qt_translation.h"

#include <QApplication>
#include <memory>

int main(int argc, char *argv[])
{
    auto guard = std::make_unique<PlatformStartGuard>();
    QApplication app(argc, argv);
    guard.reset();
    loadQtTranslation(app);
    MainWindow window;
    window.show();
    return app.exec();
}
