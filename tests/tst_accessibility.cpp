#include "form_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// A value change as an assistive technology is told of it.
struct Announcement {
    QObject *object;
    QVariant value;
};

std::vector<Announcement> &announcements()
{
    static std::vector<Announcement> list;
    return list;
}

void collect(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::ValueChanged)
        announcements().push_back(
            {event->object(), static_cast<QAccessibleValueChangeEvent *>(event)->value()});
}

// What a screen reader does when it starts: the platform's accessibility becomes active.
// Nothing does that on the offscreen platform, so the tests do.
void setScreenReader(bool on)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
}

QAccessibleInterface *accessible(QWidget *widget)
{
    QAccessibleInterface *found = QAccessible::queryAccessibleInterface(widget);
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

} // namespace

// The window as a screen reader reads it, and the digit row as a screen reader or a switch
// sets it: names, roles, values, the cells' press action and their value announcements.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void controlsReadAsTheyShow_data();
    void controlsReadAsTheyShow();
    void cellsAreButtonsNamedByPlace_data();
    void cellsAreButtonsNamedByPlace();
    void hiddenControlsStayHidden_data();
    void hiddenControlsStayHidden();
    void cellValueIsItsDigit_data();
    void cellValueIsItsDigit();
    void pressesSetTheRowAsClicksDo_data();
    void pressesSetTheRowAsClicksDo();
    void failingPressIsReportedAsAClicksError();
    void changedDigitsAreAnnounced_data();
    void changedDigitsAreAnnounced();
    void outputBoxReadsItsText();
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

void TestAccessibility::controlsReadAsTheyShow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("title label") << "Label1(0)" << QAccessible::StaticText << "Soravin";
    QTest::newRow("frame") << "Frame1" << QAccessible::Grouping << "Промяна цифрите чрез On-Click";
    QTest::newRow("check button") << "Command1(0)" << QAccessible::Button << "Провери";
    QTest::newRow("clear button") << "Command1(1)" << QAccessible::Button << "Чисти";
    QTest::newRow("output box") << "Text1(0)" << QAccessible::EditableText << "Резултат";
}

void TestAccessibility::controlsReadAsTheyShow()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);

    FormFixture f;
    QAccessibleInterface *a = accessible(f.widget(qPrintable(control)));
    QCOMPARE(a->role(), role);
    QCOMPARE(a->text(QAccessible::Name), name);
    QVERIFY(!a->state().invisible);
    // Only the buttons are to be pressed; the title is text, not a cell.
    QCOMPARE(a->actionInterface() && a->actionInterface()->actionNames().contains(
                                         QAccessibleActionInterface::pressAction()),
             role == QAccessible::Button);
}

void TestAccessibility::cellsAreButtonsNamedByPlace_data()
{
    QTest::addColumn<bool>("readerBeforeWindow");

    QTest::newRow("screen reader on before the window is built") << true;
    QTest::newRow("screen reader turned on afterwards") << false;
}

void TestAccessibility::cellsAreButtonsNamedByPlace()
{
    QFETCH(bool, readerBeforeWindow);

    setScreenReader(readerBeforeWindow);
    FormFixture f;
    setScreenReader(true);
    QAccessibleInterface *frame = accessible(f.widget("Frame1"));
    for (int i = 0; i < 11; ++i) {
        QAccessibleInterface *cell = accessible(f.cell(i));
        QCOMPARE(cell->role(), QAccessible::Button);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Клетка %1").arg(i + 1));
        QVERIFY(cell->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        QVERIFY(cell->valueInterface());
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

    FormFixture f;
    QWidget *widget = f.widget(qPrintable(control));
    QVERIFY(accessible(widget)->state().invisible);
    f.check(); // fills the digit counters
    QVERIFY(accessible(widget)->state().invisible);
    QVERIFY(!widget->isVisible());
}

void TestAccessibility::cellValueIsItsDigit_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("digit");

    QTest::newRow("start-up") << 0 << 0;
    QTest::newRow("one click") << 1 << 1;
    QTest::newRow("nine clicks") << 9 << 9;
    QTest::newRow("ten clicks wrap to 0") << 10 << 0;
}

void TestAccessibility::cellValueIsItsDigit()
{
    QFETCH(int, clicks);
    QFETCH(int, digit);

    FormFixture f;
    f.clickCell(6, clicks);
    QAccessibleInterface *cell = accessible(f.cell(6));
    QCOMPARE(cell->valueInterface()->currentValue().toInt(), digit);
    QCOMPARE(cell->text(QAccessible::Value), QString::number(digit));
    QCOMPARE(cell->valueInterface()->minimumValue().toInt(), 0);
    QCOMPARE(cell->valueInterface()->maximumValue().toInt(), 9);
    QCOMPARE(cell->valueInterface()->minimumStepSize().toInt(), 1);
    // The digit changes only by pressing.
    cell->valueInterface()->setCurrentValue(5);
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

    FormFixture pressed;
    FormFixture clicked;
    const QString task = pressed.report();
    for (int i = 0; i < row.size(); ++i)
        for (int n = 0; n < row[i].digitValue(); ++n)
            press(pressed.cell(i));
    clicked.enterRow(row);
    QCOMPARE(pressed.captions(), row);
    QCOMPARE(pressed.shownRow(), row);
    QCOMPARE(pressed.report(), task);
    if (checkAfter) {
        pressed.check();
        clicked.check();
    }
    QCOMPARE(pressed.captions(), clicked.captions());
    QCOMPARE(pressed.report(), clicked.report());
    QCOMPARE(pressed.counters(), clicked.counters());
    QVERIFY(pressed.reports.empty());
}

// A press is an event like a click: its run-time error is reported, not thrown at the
// screen reader, and the cell keeps its digit.
void TestAccessibility::failingPressIsReportedAsAClicksError()
{
    FormFixture f;
    f.clickCell(2);
    // The last operation of a click sets the caption.
    f.form->runtime().setFailingOperation(f.form->runtime().operationsInLastEvent());
    announcements().clear();
    press(f.cell(2));
    QCOMPARE(f.reports.size(), size_t(1));
    QCOMPARE(f.reports[0].code(), rt::RuntimeError::OperationFailed);
    QVERIFY(f.reports[0].message().contains(QLatin1String("Label2(2)")));
    QCOMPARE(f.captions()[2], u'1');
    QCOMPARE(accessible(f.cell(2))->valueInterface()->currentValue().toInt(), 1);
    QVERIFY(announcements().empty());
}

void TestAccessibility::changedDigitsAreAnnounced_data()
{
    QTest::addColumn<QString>("row");    // entered first, by clicks
    QTest::addColumn<QString>("action"); // "click 3", "press 3", "clear", "check"
    QTest::addColumn<QList<int>>("cells");
    QTest::addColumn<QList<int>>("values");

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
    QFETCH(QList<int>, values);

    FormFixture f;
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
        QCOMPARE(announcements()[k].value.toInt(), values[k]);
        QCOMPARE(accessible(f.cell(cells[k]))->valueInterface()->currentValue().toInt(), values[k]);
    }
}

void TestAccessibility::outputBoxReadsItsText()
{
    FormFixture f;
    QWidget *box = f.widget("Text1(0)");
    QVERIFY(accessible(box)->state().readOnly);
    QCOMPARE(accessibleText(box), withLf(f.report()));

    f.enterRow(QStringLiteral("00777123456"));
    f.check();
    QVERIFY(accessibleText(box).startsWith(QStringLiteral("Проверка принцип на Дирихле: ")));
    QCOMPARE(accessibleText(box), withLf(f.report()));

    f.clear();
    QCOMPARE(accessibleText(box), QString());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
