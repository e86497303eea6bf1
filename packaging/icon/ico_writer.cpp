#include "ico_writer.h"

#include <QtEndian>

namespace {

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

constexpr int kDirectorySize = 6 + 16;
constexpr int kInfoHeaderSize = 40;
constexpr int kPaletteSize = 256;

} // namespace

QByteArray icoFile(const QImage &indexed)
{
    Q_ASSERT(indexed.format() == QImage::Format_Indexed8);
    Q_ASSERT(indexed.width() <= 256 && indexed.height() <= 256);
    const int width = indexed.width();
    const int height = indexed.height();
    const QList<QRgb> palette = indexed.colorTable();
    Q_ASSERT(palette.size() <= kPaletteSize);

    // Bitmap rows are padded to 4 bytes; the colour rows and the 1-bit mask rows alike.
    const int pixelStride = (width + 3) / 4 * 4;
    const int maskStride = (width + 31) / 32 * 4;
    const int imageSize = kInfoHeaderSize + kPaletteSize * 4 + (pixelStride + maskStride) * height;

    QByteArray out;
    put16(out, 0); // reserved
    put16(out, 1); // an icon, not a cursor
    put16(out, 1); // one image
    out.append(char(width == 256 ? 0 : width));
    out.append(char(height == 256 ? 0 : height));
    out.append(char(0)); // 0: 256 colours or more
    out.append(char(0));
    put16(out, 1); // planes
    put16(out, 8); // bits per pixel
    put32(out, quint32(imageSize));
    put32(out, quint32(kDirectorySize));

    put32(out, kInfoHeaderSize);
    put32(out, quint32(width));
    put32(out, quint32(height * 2)); // the colour bitmap and the mask, stacked
    put16(out, 1);
    put16(out, 8);
    put32(out, 0); // uncompressed
    put32(out, quint32((pixelStride + maskStride) * height));
    put32(out, 0);
    put32(out, 0);
    put32(out, kPaletteSize);
    put32(out, 0);

    for (int i = 0; i < kPaletteSize; ++i) {
        // A transparent pixel must be black in the colour bitmap: Windows draws it as
        // screen AND mask XOR colour.
        const QRgb c = i < palette.size() && qAlpha(palette[i]) != 0 ? palette[i] : qRgb(0, 0, 0);
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }

    auto transparent = [&](int x, int y) { return qAlpha(palette[indexed.pixelIndex(x, y)]) == 0; };
    // Both bitmaps are stored bottom row first.
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(pixelStride, '\0');
        for (int x = 0; x < width; ++x)
            row[x] = char(indexed.pixelIndex(x, y));
        out.append(row);
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < width; ++x) {
            if (transparent(x, y))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    Q_ASSERT(out.size() == kDirectorySize + imageSize);
    return out;
}
