#include "font_choice.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRawFont>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The face is probed at the window font's size, whose face is loaded for painting anyway.
constexpr int kProbePixels = 16;
constexpr int kSmallestDigitPixels = 8;

int pixelsAt96Dpi(int points)
{
    return points * 96 / 72;
}

// Faces drawn to a family's metrics, in order of preference.
QStringList metricTwins(const QString &family)
{
    if (family == QLatin1String("Times New Roman"))
        return {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")};
    return {};
}

QFont request(const QString &family, int pixels, bool merge)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::Serif);
    // Without other faces to fall back on, start-up is spared fontconfig's sorting of all
    // fonts for each script.
    if (!merge)
        font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// Whether the face itself, without borrowing, has every printable character of the text.
bool covers(const QFont &face, const QString &text)
{
    // Each character once: a look-up in the face costs more than sorting.
    QList<uint> chars = text.toUcs4();
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    const QFontMetrics metrics(face);
    for (const uint ch : std::as_const(chars)) {
        if (QChar::isPrint(ch) && !metrics.inFontUcs4(ch))
            return false;
    }
    return true;
}

enum class Serifs { Yes, No, Unknown };

// The face's own word on its serifs, from the PANOSE digits of its OS/2 table; many faces
// leave them unset.
Serifs serifsOf(const QFont &face)
{
    const QByteArray os2 = QRawFont::fromFont(face).fontTable("OS/2");
    if (os2.size() < 34 || uchar(os2.at(32)) != 2) // 2: Latin text
        return Serifs::Unknown;
    const int style = uchar(os2.at(33));
    if (style >= 2 && style <= 10) // cove to triangle
        return Serifs::Yes;
    if (style >= 11 && style <= 13) // the sans styles
        return Serifs::No;
    return Serifs::Unknown;
}

QFontDatabase::WritingSystem writingSystemOf(const QString &text)
{
    for (const char32_t ch : text.toUcs4()) {
        if (QChar::script(ch) == QChar::Script_Cyrillic)
            return QFontDatabase::Cyrillic;
    }
    return QFontDatabase::Latin;
}

// Whether no digit is wider than Times New Roman's, half an em: the cells were made for those.
bool digitsNarrow(const QFont &font)
{
    const QFontMetricsF metrics(font);
    for (char digit = '0'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > font.pixelSize() / 2.0)
            return false;
    }
    return true;
}

// The size at which the widest digit's ink, measured at the font's size and scaled, reaches
// either edge of the columns that show, the first of them kept clear.
int largestFitting(const QFont &font, QSize cell, int visible)
{
    const QFontMetricsF metrics(font);
    const qreal room = std::min(cell.width() / 2.0 - 1, visible - cell.width() / 2.0);
    qreal reach = 0; // per pixel of size: how far the ink reaches from the centre
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QChar ch = QLatin1Char(digit);
        const QRectF ink = metrics.boundingRect(ch);
        const qreal centre = metrics.horizontalAdvance(ch) / 2;
        reach = std::max({reach, centre - ink.left(), ink.right() - centre});
    }
    return reach > 0 ? int(room / reach * font.pixelSize()) : font.pixelSize();
}

// A label draws its digit centred on the digit's advance and on the line's height. The ink
// box is rounded out to whole pixels, and the origin may be rounded either way. The first
// column stays clear, so that the digit keeps apart from the one to its left.
bool digitsFit(const QFont &font, QSize cell, int visible)
{
    const QFontMetricsF metrics(font);
    const qreal baseline = (cell.height() - metrics.height()) / 2 + metrics.ascent();
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QChar ch = QLatin1Char(digit);
        const QRectF ink = metrics.boundingRect(ch);
        const qreal origin = (cell.width() - metrics.horizontalAdvance(ch)) / 2;
        if (std::floor(origin) + ink.left() < 1 || std::ceil(origin) + ink.right() > visible ||
            std::floor(baseline) + ink.top() < 0 ||
            std::ceil(baseline) + ink.bottom() > cell.height())
            return false;
    }
    return true;
}

} // namespace

FontChoice::FontChoice(const QString &family, const QString &shown) : family_(family)
{
    const QStringList twins = metricTwins(family);
    QFont::insertSubstitutions(family, twins);

    const QFont asked = request(family, kProbePixels, false);
    const QString face = QFontInfo(asked).family();
    if (face.compare(family, Qt::CaseInsensitive) == 0 ||
        twins.contains(face, Qt::CaseInsensitive)) {
        metricTwin_ = true;
        return;
    }

    // The machine has no face with the family's metrics. The stand-in that fontconfig found
    // will do if it has every character and does not call itself a sans.
    family_ = face;
    if (covers(asked, shown) && serifsOf(asked) != Serifs::No)
        return;
    // Any serif that has them; listing the families costs, but only machines like this pay.
    const QStringList installed = QFontDatabase::families(writingSystemOf(shown));
    for (const QString &candidate : installed) {
        const QFont font = request(candidate, kProbePixels, false);
        if (serifsOf(font) == Serifs::Yes && covers(font, shown)) {
            family_ = QFontInfo(font).family();
            return;
        }
    }
    // None: the stand-in, with other faces filling in the characters it lacks.
}

QFont FontChoice::fontAt(int pixels, bool merge) const
{
    return request(family_, pixels, merge);
}

QFont FontChoice::font(int points, const QString &shown) const
{
    const int pixels = pixelsAt96Dpi(points);
    return fontAt(pixels, !covers(fontAt(pixels, false), shown));
}

QFont FontChoice::digitFont(int points, QSize cell, int visible) const
{
    const QString digits = QStringLiteral("0123456789");
    const int pixels = pixelsAt96Dpi(points);
    // The family's own digits, and its twins', are half an em wide: the layout's cells fit them.
    if (metricTwin_)
        return font(points, digits);
    const bool merge = !covers(fontAt(pixels, false), digits);
    const QFont full = fontAt(pixels, merge);
    if (digitsNarrow(full))
        return full;
    // Each size costs a face of its own, so the search starts a little above where the ink,
    // which grows with the size, would just fit, and steps down through the rounding.
    for (int size = std::min(pixels - 1, largestFitting(full, cell, visible) + 2);
         size > kSmallestDigitPixels; --size) {
        const QFont font = fontAt(size, merge);
        if (digitsFit(font, cell, visible))
            return font;
    }
    return fontAt(kSmallestDigitPixels, merge);
}
