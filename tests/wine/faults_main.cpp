// A test build of the Windows program: the real window, with one control operation made to
// fail inside every event, so that the tests can see a run-time error shown and survived.
//
// soravin-faults.exe N   the N-th control operation of each event fails (counted from 1)
#include "main_window.h"
#include "operation_faults.h"

#include <cwchar>
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    MainWindow window(instance);
    OperationFaults faults(window.form().runtime());
    faults.failAt(int(std::wcstol(commandLine, nullptr, 10)));
    return window.run();
}
