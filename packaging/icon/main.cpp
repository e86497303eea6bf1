// Writes the program's icon into a folder: soravin.ico for the Windows program file,
// soravin-N.png for the desktop, for each size N given (a multiple of 32), and
// soravin-32.argb, the pixels the window shows, raw.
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
    const QImage picture = drawHamburger();
    QList<int> factors;
    for (int i = 2; i < argc; ++i) {
        bool number = false;
        const int size = QByteArray(argv[i]).toInt(&number);
        if (!number || size <= 0 || size % picture.width() != 0) {
            std::fprintf(stderr, "%s: size %s is no multiple of %d\n", argv[0], argv[i],
                         picture.width());
            return 2;
        }
        factors.append(size / picture.width());
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER [SIZE...]\n", argv[0]);
        return 2;
    }
    const QDir out(QFile::decodeName(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = writeFile(out.filePath(QStringLiteral("soravin.ico")), icoFile(picture));
    // Raw 32-bit ARGB rows, so that the window makes its icon without any image reader.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    ok = writeFile(
             out.filePath(QStringLiteral("soravin-%1.argb").arg(picture.width())),
             QByteArray(reinterpret_cast<const char *>(argb.constBits()), argb.sizeInBytes())) &&
         ok;
    for (int factor : factors) {
        const QString name = QStringLiteral("soravin-%1.png").arg(picture.width() * factor);
        ok = enlarge(picture, factor).save(out.filePath(name), "PNG") && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
