#include "hamburger.h"

#include <array>

namespace {

constexpr int kSize = 32;

// Palette entries the drawing uses; the rest of the 256 are a colour cube and a grey ramp.
enum Ink : uchar {
    Clear,
    Outline,
    BunLight,
    Bun,
    BunShadow,
    Sesame,
    LettuceLight,
    Lettuce,
    Cheese,
    CheeseShadow,
    Tomato,
    Patty,
    PattyDark,
    PattyLight,
    InkCount
};

// The colours of the inks, in the order of Ink.
constexpr std::array<QRgb, InkCount> kInks = {
    qRgba(0, 0, 0, 0),  qRgb(59, 35, 20),    qRgb(246, 196, 110), qRgb(221, 148, 62),
    qRgb(168, 100, 42), qRgb(255, 243, 208), qRgb(143, 209, 79),  qRgb(76, 154, 42),
    qRgb(255, 210, 63), qRgb(224, 168, 30),  qRgb(224, 74, 58),   qRgb(107, 58, 31),
    qRgb(74, 38, 20),   qRgb(138, 82, 48),
};

// One horizontal run of a layer: row y, columns left to right inclusive.
struct Run {
    int y, left, right;
    Ink ink;
};

// The layers from the top down; later runs paint over earlier ones. The outline is added
// afterwards around the whole shape.
constexpr Run kRuns[] = {
    // top bun, a dome
    {3, 11, 20, Bun},
    {4, 8, 23, Bun},
    {5, 6, 25, Bun},
    {6, 5, 26, Bun},
    {7, 4, 27, Bun},
    {8, 3, 28, Bun},
    {9, 3, 28, Bun},
    {10, 2, 29, Bun},
    {11, 2, 29, Bun},
    {12, 2, 29, Bun},
    {13, 2, 29, BunShadow},
    // lettuce, wider than the buns
    {14, 1, 30, Lettuce},
    {15, 1, 30, LettuceLight},
    // tomato and cheese
    {16, 2, 29, Tomato},
    {17, 2, 29, Cheese},
    // patty, rounded at the ends
    {18, 2, 29, PattyLight},
    {19, 2, 29, Patty},
    {20, 2, 29, Patty},
    {21, 3, 28, PattyDark},
    // bottom bun
    {22, 2, 29, BunLight},
    {23, 2, 29, Bun},
    {24, 2, 29, Bun},
    {25, 3, 28, BunShadow},
    {26, 5, 26, BunShadow},
};

// Single pixels over the layers: highlights, seeds, the lettuce's ragged edge, cheese drips,
// the patty's grain.
constexpr Run kDetails[] = {
    {5, 9, 12, BunLight},       {6, 7, 10, BunLight},    {7, 6, 8, BunLight},
    {8, 5, 6, BunLight},        {6, 14, 15, Sesame},     {5, 19, 20, Sesame},
    {8, 10, 11, Sesame},        {8, 23, 24, Sesame},     {9, 17, 18, Sesame},
    {11, 7, 8, Sesame},         {11, 13, 14, Sesame},    {11, 21, 22, Sesame},
    {16, 3, 4, Lettuce},        {16, 9, 10, Lettuce},    {16, 15, 16, Lettuce},
    {16, 21, 22, Lettuce},      {16, 27, 28, Lettuce},   {18, 6, 7, Cheese},
    {19, 7, 7, CheeseShadow},   {18, 15, 16, Cheese},    {19, 15, 16, Cheese},
    {20, 16, 16, CheeseShadow}, {18, 24, 25, Cheese},    {19, 24, 24, CheeseShadow},
    {20, 5, 5, PattyDark},      {19, 11, 11, PattyDark}, {20, 20, 20, PattyDark},
    {19, 27, 27, PattyDark},
};

QList<QRgb> palette()
{
    QList<QRgb> colours(kInks.begin(), kInks.end());
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b)
                colours.append(qRgb(r * 51, g * 51, b * 51));
        }
    }
    const int greys = 256 - int(colours.size());
    for (int i = 1; i <= greys; ++i)
        colours.append(qRgb(i * 255 / (greys + 1), i * 255 / (greys + 1), i * 255 / (greys + 1)));
    return colours;
}

void paint(QImage &image, const Run &run)
{
    for (int x = run.left; x <= run.right; ++x)
        image.setPixel(x, run.y, run.ink);
}

} // namespace

QImage drawHamburger()
{
    QImage image(kSize, kSize, QImage::Format_Indexed8);
    image.setColorTable(palette());
    image.fill(Clear);
    for (const Run &run : kRuns)
        paint(image, run);

    // Every painted pixel next to a clear one (or the image's edge) becomes outline.
    QImage outlined = image;
    auto clear = [&](int x, int y) {
        return x < 0 || y < 0 || x >= kSize || y >= kSize || image.pixelIndex(x, y) == Clear;
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!clear(x, y) &&
                (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1)))
                outlined.setPixel(x, y, Outline);
        }
    }
    for (const Run &run : kDetails)
        paint(outlined, run);
    return outlined;
}

QImage enlarge(const QImage &picture, int factor)
{
    QImage large(picture.width() * factor, picture.height() * factor, picture.format());
    large.setColorTable(picture.colorTable());
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, picture.pixelIndex(x / factor, y / factor));
    }
    return large;
}
