#include "main_form.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QTest>
#include <memory>

// The fonts that the window's controls actually get from the machine: a Times New Roman
// face, or the metric twin that stands in for it, with every Cyrillic letter the texts use
// and the pixel sizes of 12 and 36 points at 96 dpi.
class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void controlFont_data();
    void controlFont();

private:
    QWidget *control(const QString &name) const;

    std::unique_ptr<MainForm> form_;
};

namespace {

// Every letter of the Bulgarian alphabet, both cases; the texts are drawn from these.
const QString kAlphabet = QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ"
                                         "абвгдежзийклмнопрстуфхцчшщъьюя");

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
    return widget->windowTitle();
}

} // namespace

void TestFonts::initTestCase()
{
    form_ = std::make_unique<MainForm>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // The pixel sizes below are those of 96 dpi; the offscreen screen has that resolution.
    QCOMPARE(form_->screen()->logicalDotsPerInch(), 96.0);
}

QWidget *TestFonts::control(const QString &name) const
{
    if (name == form_->objectName())
        return form_.get();
    return form_->findChild<QWidget *>(name);
}

void TestFonts::controlFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<qreal>("points");

    QTest::newRow("form, the 12-point window font") << "Soravin" << 16 << 12.0;
    QTest::newRow("title label") << "Label1(0)" << 16 << 12.0;
    QTest::newRow("frame caption, Cyrillic") << "Frame1" << 16 << 12.0;
    QTest::newRow("check button, Cyrillic") << "Command1(0)" << 16 << 12.0;
    QTest::newRow("clear button, Cyrillic") << "Command1(1)" << 16 << 12.0;
    QTest::newRow("output box, the task statement") << "Text1(0)" << 16 << 12.0;
    QTest::newRow("first digit cell, 36 points") << "Label2(0)" << 48 << 36.0;
    QTest::newRow("last digit cell, 36 points") << "Label2(10)" << 48 << 36.0;
}

void TestFonts::controlFont()
{
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(qreal, points);

    QWidget *widget = control(name);
    QVERIFY2(widget, qPrintable(name));

    const QFontInfo info(widget->font());
    QVERIFY2(info.family() == QLatin1String("Times New Roman") ||
                 info.family() == QLatin1String("Liberation Serif"),
             qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), pixelSize);
    QCOMPARE(info.pointSizeF(), points);
    QCOMPARE(info.weight(), int(QFont::Normal));
    QVERIFY(!info.italic());

    // The face that draws the text must have the glyphs itself: fontconfig would otherwise
    // borrow missing letters from another face, in another style and size.
    const QRawFont raw = QRawFont::fromFont(widget->font());
    QVERIFY(raw.isValid());
    QVERIFY2(raw.familyName().compare(info.family(), Qt::CaseInsensitive) == 0,
             qPrintable(raw.familyName()));
    const QString text = textOf(widget) + kAlphabet + QStringLiteral("0123456789");
    for (const QChar ch : text) {
        const QString what = QStringLiteral("'%1' U+%2").arg(ch).arg(ch.unicode(), 4, 16);
        QVERIFY2(!ch.isPrint() || raw.supportsCharacter(ch), qPrintable(what));
    }
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
