/*
 * Checks the icon files that the build wrote, with the 32-pixel PNG as the reference for all
 * picture comparisons. The setup reads the .ico as raw bytes and the PNG as an image, once, into
 * two members that the tests then only read. The .ico is examined at fixed byte offsets, through
 * small helpers that turn a pixel position into a mask bit or a palette colour. Pictures are
 * compared after conversion to 32-bit ARGB, so that the order of palette entries plays no part.
 */
#include "main_window.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

// The icon files as the build wrote them, read back byte by byte (the .ico) and through Qt
// (the PNGs), and the window's own icon.
class TestIcon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void icoHoldsOneImageOf32By32In8Bits();
    void icoBitmapHeader();
    void icoMaskMarksTheCornersTransparent_data();
    void icoMaskMarksTheCornersTransparent();
    void icoShowsThePictureOfThePng();
    void qtReadsTheIcoAsThePicture();
    void pngIsPaletted();
    void largerPngsEnlargeThePicture_data();
    void largerPngsEnlargeThePicture();
    void windowCarriesThePicture();

private:
    // The whole file, so offsets into it count from the start of the icon directory, not of the
    // image.
    QByteArray ico;
    QImage picture; // soravin-32.png
};

namespace {

// The layout these sizes give: the image starts at byte 22, its palette at 62, the colour rows at
// 1086, the mask at 2110, and the file ends at 2238.
constexpr int kSize = 32;
constexpr int kEntryOffset = 6;
constexpr int kImageOffset = 6 + 16;
constexpr int kInfoHeaderSize = 40;
constexpr int kPaletteBytes = 256 * 4;
constexpr int kPixelBytes = kSize * kSize;
// 32 pixels at one bit each fill exactly 4 bytes, so neither the mask rows nor the 32-byte colour
// rows need padding.
constexpr int kMaskStride = 4;
constexpr int kMaskBytes = kMaskStride * kSize;

// SORAVIN_ICON_DIR has to be a string literal, since it is joined to the slash at compile time.
QString iconFile(const QString &name)
{
    return QStringLiteral(SORAVIN_ICON_DIR "/") + name;
}

// Does not check bounds, so a test compares the size of the array before it reads. The offset need
// not be aligned.
quint16 u16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The pixel at (x, y), counted from the top, as the .ico's bitmaps give it.
bool icoTransparent(const QByteArray &ico, int x, int y)
{
    const int row = kSize - 1 - y; // bottom row first
    // The leftmost pixel is the highest bit of its byte. Pixel (0, 0) lies in stored row 31, so
    // its bit is 0x80 of byte 2110 + 31 * 4 = 2234.
    const int at =
        kImageOffset + kInfoHeaderSize + kPaletteBytes + kPixelBytes + row * kMaskStride + x / 8;
    return (uchar(ico[at]) & (0x80 >> (x % 8))) != 0;
}

// Goes through the palette: for pixel (16, 8) the stored row is 23, and the index is byte 1086 +
// 23 * 32 + 16 = 1838. The result is opaque whatever the mask says, so it can be compared directly
// only with opaque pixels of the PNG.
QRgb icoColour(const QByteArray &ico, int x, int y)
{
    const int row = kSize - 1 - y;
    const int index = uchar(ico[kImageOffset + kInfoHeaderSize + kPaletteBytes + row * kSize + x]);
    const int entry = kImageOffset + kInfoHeaderSize + index * 4; // blue, green, red, 0
    return qRgb(uchar(ico[entry + 2]), uchar(ico[entry + 1]), uchar(ico[entry]));
}

QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs this before the tests and runs none of them if it fails, so they can rely on both
// members being loaded.
void TestIcon::initTestCase()
{
    QFile file(iconFile(QStringLiteral("soravin.ico")));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    ico = file.readAll();
    QVERIFY(picture.load(iconFile(QStringLiteral("soravin-32.png"))));
    QCOMPARE(picture.size(), QSize(kSize, kSize));
}

void TestIcon::icoHoldsOneImageOf32By32In8Bits()
{
    QVERIFY(ico.size() >= kImageOffset);
    QCOMPARE(u16(ico, 0), 0);
    QCOMPARE(u16(ico, 2), 1); // an icon
    QCOMPARE(u16(ico, 4), 1); // one image
    QCOMPARE(uchar(ico[kEntryOffset + 0]), kSize);
    QCOMPARE(uchar(ico[kEntryOffset + 1]), kSize);
    QCOMPARE(uchar(ico[kEntryOffset + 2]), 0); // 256 colours
    QCOMPARE(u16(ico, kEntryOffset + 4), 1);   // planes
    QCOMPARE(u16(ico, kEntryOffset + 6), 8);   // bits per pixel
    // The declared size is checked twice, against the real end of the file and against the sum of
    // the parts: 40 + 1024 + 1024 + 128 = 2216, and 22 more make 2238.
    const quint32 size = u32(ico, kEntryOffset + 8);
    QCOMPARE(u32(ico, kEntryOffset + 12), quint32(kImageOffset));
    QCOMPARE(quint32(ico.size()), kImageOffset + size);
    QCOMPARE(size, quint32(kInfoHeaderSize + kPaletteBytes + kPixelBytes + kMaskBytes));
}

void TestIcon::icoBitmapHeader()
{
    QVERIFY(ico.size() >= kImageOffset + kInfoHeaderSize);
    const QByteArray header = ico.mid(kImageOffset, kInfoHeaderSize);
    QCOMPARE(u32(header, 0), quint32(kInfoHeaderSize));
    QCOMPARE(u32(header, 4), quint32(kSize));
    QCOMPARE(u32(header, 8), quint32(2 * kSize)); // colour bitmap and mask
    QCOMPARE(u16(header, 12), 1);
    QCOMPARE(u16(header, 14), 8);
    QCOMPARE(u32(header, 16), 0u); // uncompressed
    // In an 8-bit bitmap a count of 0 stands for the full 256 colours, so both values are
    // accepted.
    const quint32 used = u32(header, 32);
    QVERIFY2(used == 0 || used == 256, "the palette holds 256 colours");
}

void TestIcon::icoMaskMarksTheCornersTransparent_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("top left corner") << QPoint(0, 0) << true;
    QTest::newRow("top right corner") << QPoint(kSize - 1, 0) << true;
    QTest::newRow("bottom left corner") << QPoint(0, kSize - 1) << true;
    QTest::newRow("bottom right corner") << QPoint(kSize - 1, kSize - 1) << true;
    QTest::newRow("centre of the burger") << QPoint(kSize / 2, kSize / 2) << false;
    QTest::newRow("middle of the top bun") << QPoint(kSize / 2, 8) << false;
}

void TestIcon::icoMaskMarksTheCornersTransparent()
{
    QFETCH(QPoint, pixel);
    QFETCH(bool, transparent);
    // An exact size, so that the mask offsets computed for any pixel of the picture lie inside the
    // file.
    QCOMPARE(ico.size(), kImageOffset + kInfoHeaderSize + kPaletteBytes + kPixelBytes + kMaskBytes);
    QCOMPARE(icoTransparent(ico, pixel.x(), pixel.y()), transparent);
}

// Every pixel of the .ico against the PNG: opaque ones in the same colour, transparent ones
// where the PNG is transparent and black beneath the mask, as Windows needs to draw them.
void TestIcon::icoShowsThePictureOfThePng()
{
    QCOMPARE(ico.size(), kImageOffset + kInfoHeaderSize + kPaletteBytes + kPixelBytes + kMaskBytes);
    const QImage expected = argb(picture);
    int transparentPixels = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const QRgb want = expected.pixel(x, y);
            const QByteArray where = QByteArray::number(x) + "," + QByteArray::number(y);
            QVERIFY2(icoTransparent(ico, x, y) == (qAlpha(want) == 0), where);
            if (qAlpha(want) == 0) {
                ++transparentPixels;
                QVERIFY2(icoColour(ico, x, y) == qRgb(0, 0, 0), where);
            } else {
                QVERIFY2(icoColour(ico, x, y) == want, where);
            }
        }
    }
    // Without this, a fully transparent or fully opaque picture would pass with one branch of the
    // loop never run.
    QVERIFY(transparentPixels > 0 && transparentPixels < kSize * kSize);
}

void TestIcon::qtReadsTheIcoAsThePicture()
{
    // Qt reads ICO through a plugin, which may be absent. The byte checks above do not depend on
    // it.
    if (!QImageReader::supportedImageFormats().contains("ico"))
        QSKIP("Qt's ICO reader is not installed");
    QImage read;
    QVERIFY(read.loadFromData(ico, "ICO"));
    QCOMPARE(argb(read), argb(picture));
}

void TestIcon::pngIsPaletted()
{
    // Looks at the image as it was loaded, because the conversion in argb() would lose the
    // palette.
    QCOMPARE(picture.format(), QImage::Format_Indexed8);
    QVERIFY(picture.colorCount() <= 256);
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
}

void TestIcon::largerPngsEnlargeThePicture_data()
{
    QTest::addColumn<int>("size");
    // Each size must be a multiple of 32, and the build must have written a PNG of that size.
    QTest::newRow("64 x 64") << 64;
    QTest::newRow("128 x 128") << 128;
    QTest::newRow("256 x 256") << 256;
}

void TestIcon::largerPngsEnlargeThePicture()
{
    QFETCH(int, size);
    QImage large;
    QVERIFY(large.load(iconFile(QStringLiteral("soravin-%1.png").arg(size))));
    QCOMPARE(large.size(), QSize(size, size));
    const QImage small = argb(picture);
    large = argb(large);
    const int factor = size / kSize;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Integer division maps each block of the large picture to one small pixel: at size 64
            // the factor is 2, and columns 6 and 7 both compare with column 3. The test ends at
            // the first pixel that differs.
            if (large.pixel(x, y) != small.pixel(x / factor, y / factor))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestIcon::windowCarriesThePicture()
{
    const MainWindow form;
    const QIcon icon = form.windowIcon();
    QVERIFY(!icon.isNull());
    // The exact size must be among the icon's own, or the pixmap compared below could be one
    // scaled from another size.
    QVERIFY(icon.availableSizes().contains(QSize(kSize, kSize)));
    QCOMPARE(argb(icon.pixmap(kSize, kSize).toImage()), argb(picture));
}

// Creates the application object, which pixmaps need before they can be used.
QTEST_MAIN(TestIcon)
#include "tst_icon.moc"
