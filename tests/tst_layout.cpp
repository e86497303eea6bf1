/*
 * Builds the window once and compares its live widgets with the description that expectedWindow()
 * returns. control_data() turns each expected control into a row for control(); the other tests
 * cover what a row can't hold, such as window flags, stacking and painted pixels. All tests share
 * the driver made in initTestCase(), so a test that changes the window has to put it back.
 */
#include "window_driver.h"

#include <QGroupBox>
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
    std::unique_ptr<WindowDriver> f;
};

namespace {

// Bound during static initialisation, before QTEST_MAIN has made the application, so
// expectedWindow() has to work without one.
const ExpectedWindow &kWindow = expectedWindow();
// Zero has an alpha of 0 while QColor::rgb() gives 255, so the marker can't be mistaken for opaque
// black, 0xff000000.
constexpr QRgb kDefault = 0; // the platform's colour for the class

} // namespace

void TestLayout::initTestCase()
{
    f = std::make_unique<WindowDriver>();
}

// Each control by its Qt class; where it lies, its colour, font, text and visibility as the
// window must show them.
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

    auto addRow = [](const char *row, const QString &name, const char *className) {
        // The expected rectangle is in window coordinates, so the parent's corner is taken off: a
        // control at (30, 50) in a parent at (10, 20) must lie at (20, 30). Nothing is taken off
        // for a child of the window.
        const ExpectedControl &c = kWindow.control(name);
        // Qt places a widget in its parent's coordinates.
        const QPoint parent =
            c.parent == kWindow.name ? QPoint() : kWindow.rect(c.parent).topLeft();
        QTest::newRow(row) << name << className << c.parent << c.rect.translated(-parent)
                           << c.visible << c.colour.value_or(kDefault) << c.fontPixels << c.text;
    };
    addRow("title label", "Label1(0)", "QLabel");
    addRow("frame", "Frame1", "QGroupBox");
    for (int i = 0; i < kWindow.cellCount(); ++i)
        addRow(qPrintable(QStringLiteral("digit cell %1").arg(i)), kWindow.cells[size_t(i)].name,
               "ClickLabel");
    addRow("check button", "Command1(0)", "QPushButton");
    addRow("clear button", "Command1(1)", "QPushButton");
    addRow("output box", "Text1(0)", "QPlainTextEdit");
    addRow("quote box", "Text1(1)", "QPlainTextEdit");
    addRow("digit counters", "List1(0)", "QListWidget");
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

    QWidget *widget = f->widget(name);
    QCOMPARE(widget->metaObject()->className(), className);
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->isVisible(), shown);

    if (background != kDefault) {
        // A palette colour alone doesn't fill a plain child widget; that takes autoFillBackground.
        // A push button paints its own face from the Button role and needs no fill.
        QVERIFY(widget->autoFillBackground() || qobject_cast<QPushButton *>(widget));
        const QPalette::ColorRole role =
            qobject_cast<QPushButton *>(widget) ? QPalette::Button : QPalette::Window;
        QCOMPARE(widget->palette().color(role).rgb(), background);
    } else {
        QCOMPARE(widget->palette().color(QPalette::Base),
                 QApplication::palette(widget).color(QPalette::Base));
    }

    const QFont font = widget->font();
    QCOMPARE(font.family(), kWindow.fontFamily);
    // pixelSize() is -1 for a font sized in points, so this also demands a size set in pixels.
    QCOMPARE(font.pixelSize(), fontPixels);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());

    // The cast accepts derived classes too, so the digit cells are checked here. Text boxes and
    // the list match no branch, and their text isn't compared in this test.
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
    MainWindow *form = &f->window();
    QCOMPARE(form->objectName(), kWindow.name);
    QCOMPARE(form->size(), kWindow.size);
    QCOMPARE(form->minimumSize(), kWindow.size);
    QCOMPARE(form->maximumSize(), kWindow.size);
    QCOMPARE(form->windowTitle(), kWindow.title);

    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    QCOMPARE(form->palette().color(QPalette::Window).rgb(), kWindow.colour);
    QCOMPARE(form->font().pixelSize(), kWindow.fontPixels);

    // Centred on its screen, give or take the window frame that the platform adds.
    const QRect screen = form->screen()->availableGeometry();
    const QPoint offset = form->frameGeometry().center() - screen.center();
    // With a frame 4 wide and 30 high in total, an offset of 30 down passes and 31 fails; without
    // a frame the window must be centred exactly.
    const QSize frame = form->frameGeometry().size() - form->size();
    QVERIFY2(qAbs(offset.x()) <= frame.width() && qAbs(offset.y()) <= frame.height(),
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestLayout::stackingOrder()
{
    // Children are listed back to front.
    auto order = [](QWidget *parent) {
        QStringList names;
        // Only direct children are listed, and raise() and lower() move a widget within the list,
        // so it gives the stacking order. Objects that aren't widgets and unnamed widgets are left
        // out.
        for (QObject *child : parent->children())
            if (child->isWidgetType() && !child->objectName().isEmpty())
                names << child->objectName();
        return names;
    };
    QStringList controls;
    for (const ExpectedControl &c : kWindow.controls)
        controls << c.name;
    QCOMPARE(order(&f->window()), controls);
    QStringList cells;
    for (const ExpectedControl &c : kWindow.cells)
        cells << c.name;
    // The cells are children of the first cell's parent, not of the window, so they need a
    // comparison of their own. Where two overlap, the later one lies on top.
    QCOMPARE(order(f->widget(kWindow.cells.front().parent)), cells);
}

void TestLayout::buttonsArePaintedSolid_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("check button green") << 0 << *kWindow.control("Command1(0)").colour;
    QTest::newRow("clear button red") << 1 << *kWindow.control("Command1(1)").colour;
}

void TestLayout::buttonsArePaintedSolid()
{
    QFETCH(int, index);
    QFETCH(QRgb, colour);

    // grab() renders the button, so the check sees what the style paints and not just the palette.
    // The points reach (114, 19), so the image has to be at least 115 by 20 pixels.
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
    auto *box = qobject_cast<QPlainTextEdit *>(f->widget(name));
    QVERIFY(box->isReadOnly());
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    // setReadOnly(true) leaves a QPlainTextEdit with mouse selection only, so selecting by
    // keyboard has to be switched on separately.
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(box->wordWrapMode(), QTextOption::WordWrap);
    QVERIFY(box->tabChangesFocus());
}

void TestLayout::quoteBoxHoldsTheQuote()
{
    const QString quote = kWindow.control("Text1(1)").text;
    QCOMPARE(QString::fromStdU16String(f->form().textBoxes().member(1).Text()), quote);
    QCOMPARE(f->outputBox()->verticalScrollBar()->isVisible(), true);
    // Nothing shows the quote box, so its widget is given the text only should it be shown.
    auto *quoteBox = qobject_cast<QPlainTextEdit *>(f->widget("Text1(1)"));
    quoteBox->show();
    QCOMPARE(quoteBox->toPlainText(), withLf(quote));
    // Hidden again because the other tests share this window and must find it as it was built.
    quoteBox->hide();
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
