// The start-up baseline: a bare Qt window holding one label, of the size given as
// "WIDTHxHEIGHT", shown the way the program shows its form.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int width = 0;
    int height = 0;
    if (argc != 2 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: %s WIDTHxHEIGHT\n", argv[0]);
        return 2;
    }
    QWidget window;
    window.setFixedSize(width, height);
    QLabel label(QStringLiteral("Soravin"), &window);
    window.show();
    return app.exec();
}
