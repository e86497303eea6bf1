#pragma once

namespace rt {
class RuntimeError;
}
class QWidget;

// Tells the user, in a modal message box, of a run-time error that ended an event handler.
void showErrorDialog(QWidget *parent, const rt::RuntimeError &error);
