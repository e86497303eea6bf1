#include "window_driver.h"

#include <QAccessible>
#include <QApplication>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// A change of name as an assistive technology is told of it, with the name it reads then.
struct Announcement {
    QObject *object;
    QString name;
};

std::vector<Announcement> &announcements()
{
    static std::vector<Announcement> list;
    return list;
}

void collect(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::NameChanged)
        announcements().push_back(
            {event->object(), event->accessibleInterface()->text(QAccessible::Name)});
}

// What a screen reader does when it starts: the platform's accessibility becomes active.
// Nothing does that on the offscreen platform, so the tests do.
void setScreenReader(bool on)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
}

QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *found = QAccessible::queryAccessibleInterface(object);
    Q_ASSERT(found);
    return found;
}

void press(QWidget *widget)
{
    accessible(widget)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

QString accessibleText(QWidget *widget)
{
    QAccessibleTextInterface *text = accessible(widget)->textInterface();
    return text->text(0, text->characterCount());
}

const ExpectedWindow &kWindow = expectedWindow();

QString cellName(int i, int digit)
{
    return kWindow.cellName(i, digit);
}

QStringList childNames(QAccessibleInterface *parent)
{
    QStringList names;
    for (int k = 0; k < parent->childCount(); ++k)
        names << parent->child(k)->object()->objectName();
    return names;
}

} // namespace

// The window as a screen reader reads it, and the digit row as a screen reader or a switch
// sets it: names, roles, the cells' press action and the announcements of their digits.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void controlsReadAsTheyShow_data();
    void controlsReadAsTheyShow();
    void cellsAreButtonsNamedByPlaceAndDigit_data();
    void cellsAreButtonsNamedByPlaceAndDigit();
    void hiddenControlsStayHidden_data();
    void hiddenControlsStayHidden();
    void cellNameCarriesItsDigit_data();
    void cellNameCarriesItsDigit();
    void pressesSetTheRowAsClicksDo_data();
    void pressesSetTheRowAsClicksDo();
    void failingPressIsReportedAsAClicksError();
    void changedDigitsAreAnnounced_data();
    void changedDigitsAreAnnounced();
    void outputBoxReadsItsText();
    void outputBoxTextCanBeSelected_data();
    void outputBoxTextCanBeSelected();
    void outputBoxTakesNoWrites();
};

void TestAccessibility::initTestCase()
{
    QAccessible::installUpdateHandler(collect);
    setScreenReader(true);
    QVERIFY(QAccessible::isActive());
}

void TestAccessibility::init()
{
    setScreenReader(true);
    announcements().clear();
}

// Each control whether the screen reader was on while the window was built or started later:
// an interface, once made, is kept, so one made too early would stay the toolkit's.
void TestAccessibility::controlsReadAsTheyShow_data()
{
    QTest::addColumn<bool>("readerBeforeWindow");
    QTest::addColumn<QString>("control"); // empty: the window itself
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    for (const bool before : {true, false}) {
        const char *when = before ? "reader first" : "reader later";
        // A control is read by its text, the output box by a name of its own.
        auto nameOf = [](const char *name) {
            const ExpectedControl &c = kWindow.control(QLatin1String(name));
            return c.accessibleName.isEmpty() ? c.text : c.accessibleName;
        };
        QTest::addRow("window, %s", when)
            << before << QString() << QAccessible::Window << kWindow.title;
        QTest::addRow("title label, %s", when)
            << before << "Label1(0)" << QAccessible::StaticText << nameOf("Label1(0)");
        QTest::addRow("frame, %s", when)
            << before << "Frame1" << QAccessible::Grouping << nameOf("Frame1");
        QTest::addRow("check button, %s", when)
            << before << "Command1(0)" << QAccessible::Button << nameOf("Command1(0)");
        QTest::addRow("clear button, %s", when)
            << before << "Command1(1)" << QAccessible::Button << nameOf("Command1(1)");
        QTest::addRow("output box, %s", when)
            << before << "Text1(0)" << QAccessible::EditableText << nameOf("Text1(0)");
    }
}

void TestAccessibility::controlsReadAsTheyShow()
{
    QFETCH(bool, readerBeforeWindow);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);

    setScreenReader(readerBeforeWindow);
    WindowDriver f;
    setScreenReader(true);
    QWidget *widget = control.isEmpty() ? &f.window() : f.widget(control);
    QAccessibleInterface *a = accessible(widget);
    QCOMPARE(a->role(), role);
    QCOMPARE(a->text(QAccessible::Name), name);
    QVERIFY(!a->state().invisible);
    // Only the buttons are to be pressed; the title is text, not a cell.
    QCOMPARE(a->actionInterface() && a->actionInterface()->actionNames().contains(
                                         QAccessibleActionInterface::pressAction()),
             role == QAccessible::Button);
    // Nothing of the window is written through a screen reader.
    QVERIFY(!a->editableTextInterface());
}

void TestAccessibility::cellsAreButtonsNamedByPlaceAndDigit_data()
{
    QTest::addColumn<bool>("readerBeforeWindow");

    QTest::newRow("screen reader on before the window is built") << true;
    QTest::newRow("screen reader turned on afterwards") << false;
}

void TestAccessibility::cellsAreButtonsNamedByPlaceAndDigit()
{
    QFETCH(bool, readerBeforeWindow);

    setScreenReader(readerBeforeWindow);
    WindowDriver f;
    setScreenReader(true);
    QAccessibleInterface *frame = accessible(f.widget("Frame1"));
    for (int i = 0; i < kWindow.cellCount(); ++i) {
        QAccessibleInterface *cell = accessible(f.cell(i));
        QCOMPARE(cell->role(), QAccessible::Button);
        QCOMPARE(cell->text(QAccessible::Name), cellName(i, 0));
        // A press is all a cell does: no value to set, no steps up or down.
        QCOMPARE(cell->actionInterface()->actionNames(),
                 QStringList(QAccessibleActionInterface::pressAction()));
        QVERIFY(!cell->valueInterface());
        QVERIFY(!cell->state().invisible);
        QCOMPARE(cell->parent()->object(), frame->object());
    }
}

void TestAccessibility::hiddenControlsStayHidden_data()
{
    QTest::addColumn<QString>("control");

    QTest::newRow("quote box") << "Text1(1)";
    QTest::newRow("digit counters") << "List1(0)";
}

void TestAccessibility::hiddenControlsStayHidden()
{
    QFETCH(QString, control);

    WindowDriver f;
    QWidget *widget = f.widget(control);
    QAccessibleInterface *window = accessible(&f.window());
    QStringList shown;
    for (const ExpectedControl &c : kWindow.controls)
        if (c.visible)
            shown << c.name;
    for (const bool afterCheck : {false, true}) {
        if (afterCheck)
            f.check(); // fills the digit counters
        QStringList children = childNames(window);
        children.sort();
        QStringList expected = shown;
        expected.sort();
        QCOMPARE(children, expected);
        QCOMPARE(window->indexOfChild(accessible(widget)), -1);
        QVERIFY(accessible(widget)->state().invisible);
        QVERIFY(!widget->isVisible());
    }
}

void TestAccessibility::cellNameCarriesItsDigit_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("digit");

    QTest::newRow("start-up") << 0 << 0;
    QTest::newRow("one click") << 1 << 1;
    QTest::newRow("nine clicks") << 9 << 9;
    QTest::newRow("ten clicks wrap to 0") << 10 << 0;
}

void TestAccessibility::cellNameCarriesItsDigit()
{
    QFETCH(int, clicks);
    QFETCH(int, digit);

    WindowDriver f;
    f.clickCell(6, clicks);
    QCOMPARE(accessible(f.cell(6))->text(QAccessible::Name), cellName(6, digit));
    QCOMPARE(f.captions()[6], QChar(u'0' + digit));
}

// A press on each cell as often as the row's digit there, against clicks on another window.
void TestAccessibility::pressesSetTheRowAsClicksDo_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("checkAfter");

    QTest::newRow("one press on the leftmost cell") << "10000000000" << false;
    QTest::newRow("every digit, then a check") << "31415926535" << true;
    QTest::newRow("nine presses, then a check") << "00000900000" << true;
}

void TestAccessibility::pressesSetTheRowAsClicksDo()
{
    QFETCH(QString, row);
    QFETCH(bool, checkAfter);

    WindowDriver pressed;
    WindowDriver clicked;
    const QString task = pressed.outputText();
    for (int i = 0; i < row.size(); ++i)
        for (int n = 0; n < row[i].digitValue(); ++n)
            press(pressed.cell(i));
    clicked.enterRow(row);
    QCOMPARE(pressed.captions(), row);
    QCOMPARE(pressed.shownRow(), row);
    QCOMPARE(pressed.outputText(), task);
    if (checkAfter) {
        pressed.check();
        clicked.check();
    }
    QCOMPARE(pressed.captions(), clicked.captions());
    QCOMPARE(pressed.outputText(), clicked.outputText());
    QCOMPARE(pressed.counters(), clicked.counters());
    QVERIFY(pressed.reports().empty());
}

// A press is an event like a click: its run-time error is reported, not thrown at the
// screen reader, and the cell keeps its digit.
void TestAccessibility::failingPressIsReportedAsAClicksError()
{
    WindowDriver f;
    f.clickCell(2);
    // The last operation of a click sets the caption.
    f.faults().failAt(f.faults().operationsInLastEvent());
    announcements().clear();
    press(f.cell(2));
    QCOMPARE(f.reports().size(), size_t(1));
    QCOMPARE(f.reports()[0].code(), rt::RuntimeError::OperationFailed);
    QVERIFY(
        QString::fromStdU16String(f.reports()[0].message()).contains(QLatin1String("Label2(2)")));
    QCOMPARE(f.captions()[2], u'1');
    QCOMPARE(accessible(f.cell(2))->text(QAccessible::Name), cellName(2, 1));
    QVERIFY(announcements().empty());
}

void TestAccessibility::changedDigitsAreAnnounced_data()
{
    QTest::addColumn<QString>("row");    // entered first, by clicks
    QTest::addColumn<QString>("action"); // "click 3", "press 3", "clear", "check"
    QTest::addColumn<QList<int>>("cells");
    QTest::addColumn<QList<int>>("digits");

    QTest::newRow("a click announces the new digit") << "00000000000"
                                                     << "click 3" << QList<int>{3} << QList<int>{1};
    QTest::newRow("a press announces as a click does")
        << "00000000000"
        << "press 3" << QList<int>{3} << QList<int>{1};
    QTest::newRow("9 to 0 is announced as 0") << "00090000000"
                                              << "press 3" << QList<int>{3} << QList<int>{0};
    QTest::newRow("clear announces the cells it changes")
        << "10000000003"
        << "clear" << QList<int>{0, 10} << QList<int>{0, 0};
    QTest::newRow("clear on the zero row announces nothing")
        << "00000000000"
        << "clear" << QList<int>{} << QList<int>{};
    QTest::newRow("a check announces no cell") << "31415926535"
                                               << "check" << QList<int>{} << QList<int>{};
}

void TestAccessibility::changedDigitsAreAnnounced()
{
    QFETCH(QString, row);
    QFETCH(QString, action);
    QFETCH(QList<int>, cells);
    QFETCH(QList<int>, digits);

    WindowDriver f;
    f.enterRow(row);
    announcements().clear();
    if (action == QLatin1String("clear"))
        f.clear();
    else if (action == QLatin1String("check"))
        f.check();
    else if (action.startsWith(QLatin1String("click")))
        f.clickCell(action.section(u' ', 1).toInt());
    else
        press(f.cell(action.section(u' ', 1).toInt()));

    QCOMPARE(int(announcements().size()), cells.size());
    for (int k = 0; k < cells.size(); ++k) {
        QCOMPARE(announcements()[k].object, f.cell(cells[k]));
        QCOMPARE(announcements()[k].name, cellName(cells[k], digits[k]));
    }
}

void TestAccessibility::outputBoxReadsItsText()
{
    WindowDriver f;
    QWidget *box = f.widget("Text1(0)");
    QVERIFY(accessible(box)->state().readOnly);
    QVERIFY(accessible(box)->state().multiLine);
    QCOMPARE(accessibleText(box), withLf(f.outputText()));
    QCOMPARE(accessible(box)->textInterface()->characterCount(),
             int(withLf(f.outputText()).size()));

    f.enterRow(QStringLiteral("00777123456"));
    f.check();
    QVERIFY(accessibleText(box).startsWith(QStringLiteral("Проверка принцип на Дирихле: ")));
    QCOMPARE(accessibleText(box), withLf(f.outputText()));

    f.clear();
    QCOMPARE(accessibleText(box), QString());
}

void TestAccessibility::outputBoxTextCanBeSelected_data()
{
    QTest::addColumn<QString>("piece"); // of the task statement, selected
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<bool>("pastTheEnd"); // the selection is asked to end far beyond the text

    QTest::newRow("first word") << "Най-разпространената" << false << false;
    QTest::newRow("backwards, as a shift-click makes it")
        << "Най-разпространената" << true << false;
    QTest::newRow("across a line break") << "предмет.\nДа се" << false << false;
    QTest::newRow("past the end stops at the end") << "цифри.\n" << false << true;
}

void TestAccessibility::outputBoxTextCanBeSelected()
{
    QFETCH(QString, piece);
    QFETCH(bool, backwards);
    QFETCH(bool, pastTheEnd);

    WindowDriver f;
    QAccessibleTextInterface *text = accessible(f.outputBox())->textInterface();
    QVERIFY(accessible(f.outputBox())->state().selectableText);
    const int start = int(withLf(f.outputText()).indexOf(piece));
    QVERIFY(start >= 0);
    const int end = pastTheEnd ? 100000 : start + int(piece.size());
    if (backwards)
        text->setSelection(0, end, start);
    else
        text->setSelection(0, start, end);
    QCOMPARE(text->selectionCount(), 1);
    int from = -1;
    int to = -1;
    text->selection(0, &from, &to);
    QCOMPARE(text->text(from, to), piece);
    // What the box shows selected, as copying takes it.
    QCOMPARE(f.outputBox()->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'),
             piece);
    // The caret is where the selection was asked to end, within the text.
    QCOMPARE(text->cursorPosition(), backwards ? start : qMin(end, text->characterCount()));

    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    QVERIFY(!f.outputBox()->textCursor().hasSelection());
}

// Only the check writes the report: a screen reader finds nothing there to write with, also
// after the box has once taken typing.
void TestAccessibility::outputBoxTakesNoWrites()
{
    WindowDriver f;
    QPlainTextEdit *box = f.outputBox();
    QAccessibleInterface *a = accessible(box);
    QVERIFY(!a->editableTextInterface());
    QVERIFY(!a->state().editable);

    box->setReadOnly(false);
    QVERIFY(a->editableTextInterface());
    QVERIFY(a->state().editable);
    a->editableTextInterface()->insertText(0, QStringLiteral("x"));
    QVERIFY(box->toPlainText().startsWith(QStringLiteral("xНай-")));

    box->setReadOnly(true);
    QVERIFY(!a->editableTextInterface());
    QVERIFY(a->state().readOnly);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
