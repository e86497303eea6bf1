/*
 * Shows the error's report and returns only once the user closes the box.
 */
#include "error_dialog.h"

#include "app_info.h"
#include "qt_text.h"
#include "runtime/runtime_error.h"

#include <QMessageBox>

void showErrorDialog(QWidget *parent, const rt::RuntimeError &error)
{
    QMessageBox::critical(parent, QStringLiteral(SORAVIN_NAME), toQString(error.report()));
}
