/*
 * Shows one form under Qt and returns the event loop's exit code.
 */
#include "main_form.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MainForm form;
    form.show();
    return app.exec();
}
