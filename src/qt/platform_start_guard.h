#pragma once

#include <QtGlobal>

// Watches the application's connection to the window system while QApplication is being
// made. Qt ends a program that finds no display with a fatal message that suggests
// reinstalling it, and an abort; under the guard the program says in one line, in Bulgarian
// and English, that no graphical display was found, and exits with status 1. Messages that
// Qt logs meanwhile are held, and passed on when the guard ends with the window system up.
class PlatformStartGuard {
public:
    PlatformStartGuard();
    ~PlatformStartGuard();

    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;
};
