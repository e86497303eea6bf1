/*
 * Builds the main window, then returns its message loop's result as exit code.
 */
#include "main_window.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    MainWindow window(instance);
    return window.run();
}
