#include "form_fixture.h"

#include <QGroupBox>
#include <QRegularExpression>
#include <QScrollBar>

// The built window read off the live widgets: every control's class, place, colours, font,
// text, visibility and stacking, and the window's own settings.
class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void control_data();
    void control();
    void windowIsFixedAndTitled();
    void stackingOrder();
    void buttonsArePaintedSolid_data();
    void buttonsArePaintedSolid();
    void textBoxesAreReadOnlyWithAScrollBar_data();
    void textBoxesAreReadOnlyWithAScrollBar();
    void quoteBoxHoldsTheQuote();

private:
    std::unique_ptr<FormFixture> f;
};

namespace {

constexpr QRgb kLightBlue = qRgb(192, 192, 255);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kLightOrange = qRgb(255, 192, 128);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kDefault = 0; // the platform's colour for the class

} // namespace

void TestLayout::initTestCase()
{
    f = std::make_unique<FormFixture>();
}

void TestLayout::control_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<QString>("text");

    QTest::newRow("title label") << "Label1(0)"
                                 << "QLabel"
                                 << "Soravin" << QRect(88, 0, 305, 25) << true << kLightOrange << 16
                                 << "Soravin";
    QTest::newRow("frame") << "Frame1"
                           << "QGroupBox"
                           << "Soravin" << QRect(96, 40, 289, 89) << true << kLightBlue << 16
                           << "Промяна цифрите чрез On-Click";
    for (int i = 0; i <= 10; ++i)
        QTest::addRow("digit cell %d", i)
            << QStringLiteral("Label2(%1)").arg(i) << "ClickLabel"
            << "Frame1" << QRect(16 + 24 * i, 24, 25, 57) << true << kWhite << 48 << "0";
    QTest::newRow("check button") << "Command1(0)"
                                  << "QPushButton"
                                  << "Soravin" << QRect(48, 136, 121, 25) << true << kGreen << 16
                                  << "Провери";
    QTest::newRow("clear button") << "Command1(1)"
                                  << "QPushButton"
                                  << "Soravin" << QRect(312, 136, 121, 25) << true << kRed << 16
                                  << "Чисти";
    QTest::newRow("output box") << "Text1(0)"
                                << "QPlainTextEdit"
                                << "Soravin" << QRect(16, 176, 465, 177) << true << kDefault << 16
                                << QString();
    QTest::newRow("quote box") << "Text1(1)"
                               << "QPlainTextEdit"
                               << "Soravin" << QRect(40, 264, 449, 121) << false << kDefault << 16
                               << QString();
    QTest::newRow("digit counters")
        << "List1(0)"
        << "QListWidget"
        << "Soravin" << QRect(432, 8, 41, 118) << false << kDefault << 16 << QString();
}

void TestLayout::control()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);
    QFETCH(QRgb, background);
    QFETCH(int, fontPixels);
    QFETCH(QString, text);

    QWidget *widget = f->widget(qPrintable(name));
    QCOMPARE(widget->metaObject()->className(), className);
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->isVisible(), shown);

    if (background != kDefault) {
        QVERIFY(widget->autoFillBackground() || qobject_cast<QPushButton *>(widget));
        const QPalette::ColorRole role =
            qobject_cast<QPushButton *>(widget) ? QPalette::Button : QPalette::Window;
        QCOMPARE(widget->palette().color(role).rgb(), background);
    } else {
        QCOMPARE(widget->palette().color(QPalette::Base),
                 QApplication::palette(widget).color(QPalette::Base));
    }

    const QFont font = widget->font();
    QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(font.pixelSize(), fontPixels);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());

    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
        QCOMPARE(frame->title(), text);
        QCOMPARE(frame->focusPolicy(), Qt::NoFocus);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->isDefault() && !button->autoDefault());
    }
}

void TestLayout::windowIsFixedAndTitled()
{
    MainWindow *form = f->form.get();
    QCOMPARE(form->size(), QSize(502, 363));
    QCOMPARE(form->minimumSize(), QSize(502, 363));
    QCOMPARE(form->maximumSize(), QSize(502, 363));
    QVERIFY(QRegularExpression("^https?://[^ ]+\\.[^ ]+ Soravin$")
                .match(form->windowTitle())
                .hasMatch());

    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    QCOMPARE(form->palette().color(QPalette::Window).rgb(), kLightBlue);
    QCOMPARE(form->font().pixelSize(), 16);

    // Centred on its screen, give or take the window frame that the platform adds.
    const QRect screen = form->screen()->availableGeometry();
    const QPoint offset = form->frameGeometry().center() - screen.center();
    const QSize frame = form->frameGeometry().size() - form->size();
    QVERIFY2(qAbs(offset.x()) <= frame.width() && qAbs(offset.y()) <= frame.height(),
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestLayout::stackingOrder()
{
    // Children are listed back to front.
    auto order = [](QWidget *parent) {
        QStringList names;
        for (QObject *child : parent->children())
            if (child->isWidgetType() && !child->objectName().isEmpty())
                names << child->objectName();
        return names;
    };
    QCOMPARE(order(f->form.get()), QStringList({"Label1(0)", "Text1(0)", "Text1(1)", "Command1(0)",
                                                "Command1(1)", "Frame1", "List1(0)"}));
    QStringList cells;
    for (int i = 0; i <= 10; ++i)
        cells << QStringLiteral("Label2(%1)").arg(i);
    QCOMPARE(order(f->widget("Frame1")), cells);
}

void TestLayout::buttonsArePaintedSolid_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("check button green") << 0 << kGreen;
    QTest::newRow("clear button red") << 1 << kRed;
}

void TestLayout::buttonsArePaintedSolid()
{
    QFETCH(int, index);
    QFETCH(QRgb, colour);

    const QImage image = f->button(index)->grab().toImage();
    // Points of the face clear of the caption and the edges, top and bottom, where a
    // shaded style would differ.
    for (const QPoint point : {QPoint(6, 5), QPoint(6, 19), QPoint(114, 5), QPoint(114, 19)})
        QCOMPARE(QColor(image.pixel(point)).rgb(), colour);
}

void TestLayout::textBoxesAreReadOnlyWithAScrollBar_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("output box") << "Text1(0)";
    QTest::newRow("quote box") << "Text1(1)";
}

void TestLayout::textBoxesAreReadOnlyWithAScrollBar()
{
    QFETCH(QString, name);
    auto *box = qobject_cast<QPlainTextEdit *>(f->widget(qPrintable(name)));
    QVERIFY(box->isReadOnly());
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(box->wordWrapMode(), QTextOption::WordWrap);
    QVERIFY(box->tabChangesFocus());
}

void TestLayout::quoteBoxHoldsTheQuote()
{
    const QString quote =
        crlfLines({QStringLiteral("Неприятното в това да си първият, направил нещо по "),
                   QStringLiteral("правилния начин, е, че никой не оценява колко трудно е "),
                   QStringLiteral("било. ")});
    QCOMPARE(QString::fromStdU16String(f->form->textBoxes().member(1).Text()), quote);
    QCOMPARE(f->outputBox()->verticalScrollBar()->isVisible(), true);
    // Nothing shows the quote box, so its widget is given the text only should it be shown.
    auto *quoteBox = qobject_cast<QPlainTextEdit *>(f->widget("Text1(1)"));
    quoteBox->show();
    QCOMPARE(quoteBox->toPlainText(), withLf(quote));
    quoteBox->hide();
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
