// Writes the program's icon into a folder: soravin.ico for the Windows program file and
// soravin-N.png (N = 32, 64, 128, 256) for the desktop and the window.
#include "hamburger.h"
#include "ico_writer.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QFile::decodeName(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    const QImage picture = drawHamburger();
    bool ok = writeFile(out.filePath(QStringLiteral("soravin.ico")), icoFile(picture));
    for (int factor : {1, 2, 4, 8}) {
        const QString name = QStringLiteral("soravin-%1.png").arg(32 * factor);
        ok = enlarge(picture, factor).save(out.filePath(name), "PNG") && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
