#include "window_driver.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <memory>

// The fonts that the window's controls actually get from the machine's fonts: every
// character a control shows is drawn from a face that has it, the face borrows from others
// only where it lacks one, and each digit's ink lies whole inside the part of its cell that
// shows, clear of its neighbours.
//
// The machine's own fonts give Times New Roman or its metric twin. Under another font set-up
// (test_fonts.py writes a fontconfig file for each) the environment names what to expect:
// SORAVIN_FONT_FACE the face, SORAVIN_CELL_PIXELS the digit cells' size where it is fixed,
// SORAVIN_FONT_BORROWS=1 that some control borrows the Cyrillic letters from another face.
class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void controlFont_data();
    void controlFont();
    void everyCharacterHasAGlyph_data();
    void everyCharacterHasAGlyph();
    void borrowsOnlyWhereTheFaceLacksACharacter();
    void digitsLieInsideTheirCells_data();
    void digitsLieInsideTheirCells();

private:
    QWidget *control(const QString &name) const;
    void addControlRows() const;

    std::unique_ptr<WindowDriver> ui_;
    QHash<QString, QString> shown_;
};

namespace {

// Every letter of the Bulgarian alphabet, both cases: the output box may show any of them.
const QString kAlphabet = QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ"
                                         "абвгдежзийклмнопрстуфхцчшщъьюя");
const QString kDigits = QStringLiteral("0123456789");
const int kCells = expectedWindow().cellCount();

QString textOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QPushButton *>(widget))
        return button->text();
    if (auto *frame = qobject_cast<const QGroupBox *>(widget))
        return frame->title();
    if (auto *box = qobject_cast<const QPlainTextEdit *>(widget))
        return box->toPlainText();
    return {};
}

QString expectedFace()
{
    return qEnvironmentVariable("SORAVIN_FONT_FACE");
}

bool borrows(const QFont &font)
{
    return !(font.styleStrategy() & QFont::NoFontMerging);
}

QString describe(char32_t ch)
{
    return QStringLiteral("'%1' U+%2")
        .arg(QString::fromUcs4(&ch, 1))
        .arg(uint(ch), 4, 16, QLatin1Char('0'));
}

} // namespace

void TestFonts::initTestCase()
{
    ui_ = std::make_unique<WindowDriver>();
    // The pixel sizes below are those of 96 dpi; the offscreen screen has that resolution.
    QCOMPARE(ui_->window().screen()->logicalDotsPerInch(), 96.0);

    QStringList names;
    for (const ExpectedControl &c : ui_->expected().controls)
        if (c.visible)
            names << c.name;
    for (const QString &name : names)
        shown_[name] = textOf(control(name));
    // Two reports: one with equal neighbours (the row of zeros), one without.
    QString &output = shown_[QStringLiteral("Text1(0)")];
    ui_->check();
    output += textOf(ui_->outputBox());
    ui_->enterRow(QStringLiteral("31415926535"));
    ui_->check();
    output += textOf(ui_->outputBox()) + kAlphabet + kDigits;
    QVERIFY(output.contains(ui_->expected().pair(0)));
    QVERIFY(output.contains(ui_->expected().noPair));
    QVERIFY(output.contains(ui_->expected().repeated(1, 2)));
    for (const ExpectedControl &c : ui_->expected().cells)
        shown_[c.name] = kDigits;

    const QFont window = ui_->window().font();
    const QFont cell = ui_->cell(0)->font();
    qInfo("window font: %s, %d px%s; cell font: %s, %d px", qPrintable(QFontInfo(window).family()),
          QFontInfo(window).pixelSize(), borrows(window) ? ", borrowing" : "",
          qPrintable(QFontInfo(cell).family()), QFontInfo(cell).pixelSize());
    for (const QString &name : names) {
        if (borrows(control(name)->font()))
            qInfo("%s borrows from other faces", qPrintable(name));
    }
}

QWidget *TestFonts::control(const QString &name) const
{
    if (name == ui_->window().objectName())
        return &ui_->window();
    return ui_->window().findChild<QWidget *>(name);
}

void TestFonts::addControlRows() const
{
    QTest::addColumn<QString>("name");
    QTest::newRow("title label") << "Label1(0)";
    QTest::newRow("frame caption, Cyrillic") << "Frame1";
    QTest::newRow("check button, Cyrillic") << "Command1(0)";
    QTest::newRow("clear button, Cyrillic") << "Command1(1)";
    QTest::newRow("output box, the task statement and reports") << "Text1(0)";
    QTest::newRow("first digit cell") << "Label2(0)";
    QTest::newRow("last digit cell") << "Label2(10)";
}

void TestFonts::controlFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");

    const ExpectedWindow &expected = expectedWindow();
    auto pixels = [&](const char *name) {
        return expected.control(QLatin1String(name)).fontPixels;
    };
    QTest::newRow("form, the 12-point window font") << expected.name << expected.fontPixels;
    QTest::newRow("title label") << "Label1(0)" << pixels("Label1(0)");
    QTest::newRow("frame caption") << "Frame1" << pixels("Frame1");
    QTest::newRow("check button") << "Command1(0)" << pixels("Command1(0)");
    QTest::newRow("clear button") << "Command1(1)" << pixels("Command1(1)");
    QTest::newRow("output box") << "Text1(0)" << pixels("Text1(0)");
    // 36 points in Times New Roman and its twins; set-ups with a wider face name the size, or
    // leave it to the fit below (0).
    const int cellPixels = qEnvironmentVariableIsSet("SORAVIN_CELL_PIXELS")
                               ? qEnvironmentVariableIntValue("SORAVIN_CELL_PIXELS")
                           : expectedFace().isEmpty() ? expected.cells.front().fontPixels
                                                      : 0;
    QTest::newRow("first digit cell") << "Label2(0)" << cellPixels;
    QTest::newRow("last digit cell") << "Label2(10)" << cellPixels;
}

void TestFonts::controlFont()
{
    QFETCH(QString, name);
    QFETCH(int, pixelSize);

    QWidget *widget = control(name);
    QVERIFY2(widget, qPrintable(name));

    const QFontInfo info(widget->font());
    if (expectedFace().isEmpty()) {
        QVERIFY2(info.family() == expectedWindow().fontFamily ||
                     info.family() == QLatin1String("Liberation Serif"),
                 qPrintable(info.family()));
    } else {
        QCOMPARE(info.family(), expectedFace());
    }
    if (pixelSize != 0)
        QCOMPARE(info.pixelSize(), pixelSize);
    else
        QVERIFY2(info.pixelSize() > expectedWindow().fontPixels &&
                     info.pixelSize() <= expectedWindow().cells.front().fontPixels,
                 qPrintable(QString::number(info.pixelSize())));
    QCOMPARE(info.weight(), int(QFont::Normal));
    QVERIFY(!info.italic());

    // The face that draws the text is the one the font names.
    const QRawFont raw = QRawFont::fromFont(widget->font());
    QVERIFY(raw.isValid());
    QVERIFY2(raw.familyName().compare(info.family(), Qt::CaseInsensitive) == 0,
             qPrintable(raw.familyName()));
}

void TestFonts::everyCharacterHasAGlyph_data()
{
    addControlRows();
}

// Each character laid out as the control lays it out: every glyph drawn comes from a face that
// has the character, whether the control's own face or one it borrows from.
void TestFonts::everyCharacterHasAGlyph()
{
    QFETCH(QString, name);
    const QFont font = control(name)->font();
    const QString chosen = QFontInfo(font).family();
    QFont own = font;
    own.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont ownFace = QRawFont::fromFont(own);

    QSet<char32_t> seen;
    for (const char32_t ch : shown_.value(name).toUcs4()) {
        if (!QChar::isPrint(ch) || QChar::isSpace(ch) || seen.contains(ch))
            continue;
        seen.insert(ch);
        QTextLayout layout(QString::fromUcs4(&ch, 1), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY2(!runs.isEmpty(), qPrintable(describe(ch)));
        for (const QGlyphRun &run : runs) {
            const QRawFont face = run.rawFont();
            const QString what = describe(ch) + QStringLiteral(" in ") + face.familyName();
            QVERIFY2(face.supportsCharacter(ch), qPrintable(what));
            for (const quint32 glyph : run.glyphIndexes())
                QVERIFY2(glyph != 0, qPrintable(what));
            // Only a character the chosen face lacks comes from another.
            if (face.familyName().compare(chosen, Qt::CaseInsensitive) != 0)
                QVERIFY2(!ownFace.supportsCharacter(ch), qPrintable(what));
        }
    }
}

// The start-up saving of faces that borrow nothing stays wherever the face has every
// character the control shows.
void TestFonts::borrowsOnlyWhereTheFaceLacksACharacter()
{
    bool any = false;
    for (auto it = shown_.cbegin(); it != shown_.cend(); ++it) {
        const QFont font = control(it.key())->font();
        QFont own = font;
        own.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont face = QRawFont::fromFont(own);
        bool lacks = false;
        for (const char32_t ch : it.value().toUcs4())
            lacks = lacks || (QChar::isPrint(ch) && !face.supportsCharacter(ch));
        QVERIFY2(borrows(font) == lacks, qPrintable(it.key()));
        any = any || lacks;
    }
    QCOMPARE(any, qEnvironmentVariableIntValue("SORAVIN_FONT_BORROWS") == 1);
    QVERIFY(!borrows(ui_->window().font()));
}

void TestFonts::digitsLieInsideTheirCells_data()
{
    QTest::addColumn<int>("cell");
    for (int i = 0; i < kCells; ++i)
        QTest::addRow("cell %d", i) << i;
}

// A cell shows its digit centred; the next cell lies in front of its last column. From the
// outlines of the face at the cell's size, each digit's ink must lie inside the columns that
// show: nothing of it is cut off.
void TestFonts::digitsLieInsideTheirCells()
{
    QFETCH(int, cell);
    QLabel *label = ui_->cell(cell);
    const QRect shown = cell + 1 < kCells
                            ? QRect(0, 0, ui_->cell(cell + 1)->x() - label->x(), label->height())
                            : label->rect();
    QVERIFY(shown.width() < label->width() || cell + 1 == kCells);
    QCOMPARE(label->alignment(), Qt::AlignCenter);

    const QFont font = label->font();
    const QFontMetricsF metrics(font);
    const QRawFont face = QRawFont::fromFont(font);
    const qreal baseline = (label->height() - metrics.height()) / 2 + metrics.ascent();
    for (const QChar digit : kDigits) {
        const QList<quint32> glyphs = face.glyphIndexesForString(digit);
        QCOMPARE(glyphs.size(), 1);
        const qreal origin = (label->width() - metrics.horizontalAdvance(digit)) / 2;
        const QRectF ink =
            face.pathForGlyph(glyphs.first()).boundingRect().translated(origin, baseline);
        const QString what = QStringLiteral("%1 at %2 px: ink %3..%4 x %5..%6 in %7 x %8")
                                 .arg(digit)
                                 .arg(QFontInfo(font).pixelSize())
                                 .arg(ink.left())
                                 .arg(ink.right())
                                 .arg(ink.top())
                                 .arg(ink.bottom())
                                 .arg(shown.width())
                                 .arg(shown.height());
        QVERIFY2(ink.left() >= 0 && ink.right() <= shown.width(), qPrintable(what));
        QVERIFY2(ink.top() >= 0 && ink.bottom() <= shown.height(), qPrintable(what));
    }
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
