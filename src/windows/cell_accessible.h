#pragma once

#include "runtime/text.h"

#include <windows.h>

// What a screen reader sees of a digit cell on Windows (Active Accessibility): a push button
// named by its place in the row and the digit it shows ("Клетка 3: 7"), whose default action
// does what a click does.
namespace cell_accessible {

// Makes the cell's window answer WM_GETOBJECT for its client area; `index`: its Index in
// the array of cells.
void attach(HWND cell, int index);

// Shows a new caption in the cell. Only a caption that differs is set, and then a screen
// reader is told that the cell's name changed.
void setCaption(HWND cell, const rt::Text &caption);

} // namespace cell_accessible
