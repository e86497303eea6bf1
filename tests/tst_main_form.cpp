/*
 * Drives the window with mouse and key events and checks what the digit cells, the output box and
 * the counters hold afterwards. Each test builds its own WindowDriver, so no digits, report or
 * focus carry over from one test or data row to the next. Results are read from the widgets and,
 * in many tests, from the form's own control values as well, and the two have to agree. Run-time
 * errors raised while an event is handled are read from the driver's reports().
 */
#include "window_driver.h"

#include <QApplication>

// The digit row and the clear button through real clicks; focus and keys in the window;
// run-time errors at the event boundary.
class TestMainForm : public QObject {
    Q_OBJECT

private slots:
    void startsWithZerosAndTheTaskStatement();
    void clicksCycleTheDigit();
    void clickChangesOneCellAlone_data();
    void clickChangesOneCellAlone();
    void overlapStripReachesTheRightHandCell_data();
    void overlapStripReachesTheRightHandCell();
    void doubleClickCountsTwice();
    void doubleClickOnAButtonRunsItTwice();
    void clickOutsideTheCellsRunsNothing_data();
    void clickOutsideTheCellsRunsNothing();
    void clearResetsCellsAndEmptiesTheBox();
    void cellClickLeavesTheReport();
    void tabCyclesTheFocusableControls();
    void typingIntoTheOutputBoxChangesNothing_data();
    void typingIntoTheOutputBoxChangesNothing();
    void clickWorksOnTheCaptionsValue_data();
    void clickWorksOnTheCaptionsValue();
    void overflowOnAClickIsReportedAndTheProgramGoesOn();
};

void TestMainForm::startsWithZerosAndTheTaskStatement()
{
    WindowDriver f;
    QCOMPARE(f.shownRow(), QString(11, u'0'));
    QCOMPARE(f.captions(), QString(11, u'0'));

    const QString task = f.outputText();
    QCOMPARE(task, f.expected().control("Text1(0)").text);
    const QStringList lines = task.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 9); // eight lines, each ending in CR LF
    QCOMPARE(lines.last(), QString());
    QVERIFY(!task.contains(QRegularExpression("(?<!\r)\n|\r(?!\n)"))); // no lone CR or LF
    QCOMPARE(lines[2], QStringLiteral("Тема на проекта: Soravin."));
    QVERIFY(lines[0].startsWith(QStringLiteral("Най-разпространената формулировка")));
    QVERIFY(lines[0].contains(QStringLiteral("че N броя")));           // a Latin N
    QVERIFY(lines[0].contains(QStringLiteral("в \u041c чекмеджета"))); // a Cyrillic Em
    QCOMPARE(lines[7], QStringLiteral("има ли двойка съседни еднакви цифри."));
    QCOMPARE(f.outputBox()->toPlainText(), withLf(task));
    QVERIFY(f.counters().isEmpty());
    QCOMPARE(f.counterList()->count(), 0);
}

void TestMainForm::clicksCycleTheDigit()
{
    WindowDriver f;
    // Thirteen clicks from 0: the tenth takes 9 back to 0, and three more show that counting goes
    // on after the wrap.
    const QString expected = QStringLiteral("1234567890123");
    for (QChar digit : expected) {
        f.clickCell(4);
        QCOMPARE(f.cell(4)->text(), QString(digit));
        QCOMPARE(QString::fromStdU16String(f.form().digitCells().member(4).Caption()),
                 QString(digit));
    }
}

void TestMainForm::clickChangesOneCellAlone_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("row");

    // Cell i is character i of the row, counted from 0 at the left, so cell 5 gives five zeros,
    // the 1 and five more zeros.
    QTest::newRow("leftmost") << 0 << "10000000000";
    QTest::newRow("middle") << 5 << "00000100000";
    QTest::newRow("rightmost") << 10 << "00000000001";
}

void TestMainForm::clickChangesOneCellAlone()
{
    QFETCH(int, cell);
    QFETCH(QString, row);

    WindowDriver f;
    const QString task = f.outputText();
    f.clickCell(cell);
    QCOMPARE(f.shownRow(), row);
    QCOMPARE(f.outputText(), task);
    QVERIFY(f.counters().isEmpty());
}

void TestMainForm::overlapStripReachesTheRightHandCell_data()
{
    QTest::addColumn<int>("left");
    for (int i = 0; i < 10; ++i)
        QTest::addRow("cells %d and %d", i, i + 1) << i;
}

void TestMainForm::overlapStripReachesTheRightHandCell()
{
    QFETCH(int, left);

    WindowDriver f;
    // The last pixel column of the left-hand cell is the first of the right-hand one.
    QLabel *cell = f.cell(left);
    const QRect strip = cell->geometry().intersected(f.cell(left + 1)->geometry());
    QCOMPARE(strip.width(), 1);
    // Though the point is given in the left-hand cell's coordinates, the right-hand cell is to
    // count it, because it lies on top in the shared column. For left = 3 the row must become
    // 00001000000.
    f.clickAt(cell, QPoint(cell->width() - 1, cell->height() / 2));

    QString row(11, u'0');
    row[left + 1] = u'1';
    QCOMPARE(f.shownRow(), row);
}

void TestMainForm::doubleClickCountsTwice()
{
    WindowDriver f;
    QLabel *cell = f.cell(7);
    // Qt delivers the second press of a double click as MouseButtonDblClick instead of a plain
    // press, and it has to count as well: 0, 1, 2. The event goes to the window, so the cell's
    // centre is mapped to window coordinates.
    QTest::mouseDClick(f.window().windowHandle(), Qt::LeftButton, {},
                       cell->mapTo(&f.window(), cell->rect().center()));
    QCOMPARE(cell->text(), QStringLiteral("2"));
}

void TestMainForm::doubleClickOnAButtonRunsItTwice()
{
    // A caption that makes the check fail shows each run of it as one report.
    WindowDriver f;
    // 40000 is above 32767, the most a signed 16-bit number holds. Two reports at the end also
    // show that the first failure doesn't stop the second run.
    f.form().digitCells().member(0).setCaption(u"40000");
    QPushButton *button = f.button(0);
    QTest::mouseDClick(f.window().windowHandle(), Qt::LeftButton, {},
                       button->mapTo(&f.window(), button->rect().center()));
    QCOMPARE(f.reports().size(), size_t(2));
}

void TestMainForm::clickOutsideTheCellsRunsNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("title label") << "Label1(0)";
    QTest::newRow("frame") << "Frame1";
    QTest::newRow("output box") << "Text1(0)";
}

void TestMainForm::clickOutsideTheCellsRunsNothing()
{
    QFETCH(QString, control);

    WindowDriver f;
    // One cell is set first, so that both a stray count and a stray reset would change the row.
    f.clickCell(2);
    const QString task = f.outputText();
    QWidget *target = f.widget(control);
    // A corner of the control, clear of the cells inside the frame.
    f.clickAt(target, QPoint(3, 3));
    QCOMPARE(f.shownRow(), QStringLiteral("00100000000"));
    QCOMPARE(f.outputText(), task);
    QVERIFY(f.counters().isEmpty());
}

void TestMainForm::clearResetsCellsAndEmptiesTheBox()
{
    WindowDriver f;
    // Right after start-up the task statement goes and the zeros stay.
    f.clear();
    QCOMPARE(f.outputText(), QString());
    QCOMPARE(f.outputBox()->toPlainText(), QString());
    QCOMPARE(f.shownRow(), QString(11, u'0'));

    // Digits in the first and last cell make the reset prove itself at both ends of the row, and
    // check() gives the box and the counters something to hold.
    f.enterRow("90000000007");
    f.check();
    const QStringList counts = f.counters();
    f.clear();
    QCOMPARE(f.shownRow(), QString(11, u'0'));
    QCOMPARE(f.captions(), QString(11, u'0'));
    QCOMPARE(f.outputText(), QString());
    QCOMPARE(f.outputBox()->toPlainText(), QString());
    // Clearing leaves the counters of the last check in place; only the cells and the output box
    // are reset.
    QCOMPARE(f.counters(), counts);
    QVERIFY(f.reports().empty());
}

void TestMainForm::cellClickLeavesTheReport()
{
    WindowDriver f;
    f.check();
    const QString report = f.outputText();
    f.clickCell(3);
    f.clickCell(10);
    QCOMPARE(f.outputText(), report);
    QCOMPARE(f.outputBox()->toPlainText(), withLf(report));
    QCOMPARE(f.shownRow(), QStringLiteral("00010000001"));
}

void TestMainForm::tabCyclesTheFocusableControls()
{
    WindowDriver f;
    f.window().activateWindow();
    // QApplication::focusWidget() is null until a window of the application is active.
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    const QStringList &cycle = f.expected().focusCycle;
    QCOMPARE(QApplication::focusWidget(), f.widget(cycle.front()));

    // Round the cycle and on to its second control again.
    for (int k = 1; k <= cycle.size() + 1; ++k) {
        // With three controls k runs from 1 to 4 and the focus goes to 1, 2, 0, 1; Backtab then
        // returns it to 0. The focused widget is fetched anew for each key, as the last key has
        // moved the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.widget(cycle[k % cycle.size()]));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.widget(cycle.front()));
}

void TestMainForm::typingIntoTheOutputBoxChangesNothing_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("letters") << QKeySequence(Qt::Key_A);
    QTest::newRow("Enter") << QKeySequence(Qt::Key_Return);
    QTest::newRow("Backspace") << QKeySequence(Qt::Key_Backspace);
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete);
    QTest::newRow("cut") << QKeySequence(QKeySequence::Cut);
    QTest::newRow("paste") << QKeySequence(QKeySequence::Paste);
    QTest::newRow("undo") << QKeySequence(QKeySequence::Undo);
}

void TestMainForm::typingIntoTheOutputBoxChangesNothing()
{
    QFETCH(QKeySequence, keys);

    WindowDriver f;
    QPlainTextEdit *box = f.outputBox();
    const QString shown = box->toPlainText();
    box->setFocus();
    // With the whole text selected, a box that accepted a typed key would replace or delete all of
    // it.
    QTest::keySequence(box, QKeySequence::SelectAll);
    QTest::keySequence(box, keys);
    QTest::keyClicks(box, QStringLiteral("xyz"));
    QCOMPARE(box->toPlainText(), shown);
    QCOMPARE(withLf(f.outputText()), shown);
}

void TestMainForm::clickWorksOnTheCaptionsValue_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("next");

    QTest::newRow("nine wraps to zero") << "9"
                                        << "0";
    QTest::newRow("two digits: 12 + 1, modulo 10") << "12"
                                                   << "3";
    // The remainder takes the sign of the dividend: -3 + 1 = -2, and -2 modulo 10 stays -2.
    QTest::newRow("negative keeps its sign") << "-3"
                                             << "-2";
    QTest::newRow("minus one becomes zero") << "-1"
                                            << "0";
    // -15 + 1 = -14, which leaves -4; a remainder kept non-negative would give 6.
    QTest::newRow("below minus ten") << "-15"
                                     << "-4";
    QTest::newRow("text worth nothing") << "abc"
                                        << "1";
    // A half goes to the even neighbour: 2.5 becomes 2 and then 3, where rounding up would end at
    // 4.
    QTest::newRow("fraction rounds to even first") << "2.5"
                                                   << "3";
    // 32766 + 1 = 32767 still fits in 16 bits, so no error is reported; modulo 10 it leaves 7.
    QTest::newRow("just below the 16-bit limit") << "32766"
                                                 << "7";
}

void TestMainForm::clickWorksOnTheCaptionsValue()
{
    QFETCH(QString, caption);
    QFETCH(QString, next);

    WindowDriver f;
    f.form().digitCells().member(6).setCaption(caption.toStdU16String());
    f.clickCell(6);
    QCOMPARE(f.cell(6)->text(), next);
    QVERIFY(f.reports().empty());
}

void TestMainForm::overflowOnAClickIsReportedAndTheProgramGoesOn()
{
    WindowDriver f;
    // 32767 + 1 overflows a signed 16-bit number before the modulo is taken, so the click must
    // leave the caption alone rather than write 8.
    f.form().digitCells().member(2).setCaption(u"32767");
    f.form().runtime().flush();
    f.clickCell(2);

    QCOMPARE(f.reports().size(), size_t(1));
    QCOMPARE(f.reports().front().code(), rt::RuntimeError::Overflow);
    QCOMPARE(QString::fromStdU16String(f.reports().front().report()),
             QStringLiteral("Грешка при изпълнение 6: Препълване"));
    QCOMPARE(f.cell(2)->text(), QStringLiteral("32767"));
    QCOMPARE(QString::fromStdU16String(f.form().digitCells().member(2).Caption()),
             QStringLiteral("32767"));

    f.clickCell(3);
    QCOMPARE(f.cell(3)->text(), QStringLiteral("1"));
    // Still one report: the later click worked and the earlier error wasn't raised again.
    QCOMPARE(f.reports().size(), size_t(1));
}

QTEST_MAIN(TestMainForm)
#include "tst_main_form.moc"
