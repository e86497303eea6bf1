/*
 * Clicks digit rows into the window through WindowDriver, runs the check, and compares the output
 * box, the counters and the collected error reports with texts built from expectedWindow(). Qt
 * Test calls a table-driven test once for each row of the _data function of the same name. The
 * driver is a local of the test function, so no cells, counts or reports carry over from one row
 * to the next. Report text is compared with CRLF line ends as the program holds it, and with LF as
 * the widget returns it.
 */
#include "window_driver.h"

// "Провери": the report for rows clicked into the real cells, the counters behind it, and
// a check that fails midway.
class TestCheckButton : public QObject {
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void countersHoldTheCounts();
    void checkTwiceGivesTheSameText();
    void failingCheckKeepsWhatItWrote_data();
    void failingCheckKeepsWhatItWrote();
};

namespace {

// This must stay above the strings copied from it: namespace-scope objects in one source file are
// initialised in the order they are declared.
const ExpectedWindow &kWindow = expectedWindow();
const QString kHeader = kWindow.header;
const QString kPlateau = kWindow.plateau;
const QString kNoPair = kWindow.noPair;

QString repeated(int digit, int count)
{
    return kWindow.repeated(digit, count);
}

QString pair(int digit)
{
    return kWindow.pair(digit);
}

} // namespace

void TestCheckButton::report_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("digits of pi, no pair")
        << "31415926535"
        << QStringList{kHeader, repeated(1, 2), repeated(3, 2), repeated(5, 3), kPlateau, kNoPair};
    // A run of n equal cells gives n - 1 pair lines but one repeat line: 777 fills cells 2 to 4,
    // so pair(7) is expected twice, for 2-3 and 3-4.
    QTest::newRow("runs of two and three")
        << "00777123456" << QStringList{kHeader, repeated(0, 2), repeated(7, 3), kPlateau,
                                        pair(0), pair(7),        pair(7)};
    QTest::newRow("all zeros: one digit eleven times, ten pairs")
        << "00000000000"
        << (QStringList{kHeader, repeated(0, 11), kPlateau} + QStringList(10, pair(0)));
    QTest::newRow("all eights") << "88888888888"
                                << (QStringList{kHeader, repeated(8, 11), kPlateau} +
                                    QStringList(10, pair(8)));
    QTest::newRow("equal first and last cells are no neighbours")
        << "01234567890" << QStringList{kHeader, repeated(0, 2), kPlateau, kNoPair};
    QTest::newRow("alternating digits")
        << "01010101010" << QStringList{kHeader, repeated(0, 6), repeated(1, 5), kPlateau, kNoPair};
    // The two halves of the report are ordered differently: 0 comes before 9 among the repeats,
    // yet the 99 at the left puts pair(9) before pair(0).
    QTest::newRow("repeats by digit, pairs by position")
        << "99001234567"
        << QStringList{kHeader, repeated(0, 2), repeated(9, 2), kPlateau, pair(9), pair(0)};
    // Counts ignore position, so both runs of 1 add up to 4, while the 2 between them keeps cells
    // 1 and 3 from forming a third pair.
    QTest::newRow("one digit in two separate runs")
        << "11211345678" << QStringList{kHeader, repeated(1, 4), kPlateau, pair(1), pair(1)};
    QTest::newRow("pair at the left end")
        << "33012456789" << QStringList{kHeader, repeated(3, 2), kPlateau, pair(3)};
    QTest::newRow("pair at the right end")
        << "01234567899" << QStringList{kHeader, repeated(9, 2), kPlateau, pair(9)};
    QTest::newRow("a digit ten times, a single one gets no line")
        << "33333333334"
        << (QStringList{kHeader, repeated(3, 10), kPlateau} + QStringList(9, pair(3)));
    QTest::newRow("five repeated digits")
        << "11223344556"
        << QStringList{kHeader,        repeated(1, 2), repeated(2, 2), repeated(3, 2),
                       repeated(4, 2), repeated(5, 2), kPlateau,       pair(1),
                       pair(2),        pair(3),        pair(4),        pair(5)};
}

void TestCheckButton::report()
{
    QFETCH(QString, row);
    QFETCH(QStringList, lines);

    WindowDriver f;
    f.enterRow(row);
    // Reading the row back first makes a misplaced click fail here and not as a puzzling report;
    // the same comparison after the check shows that checking leaves the cells alone.
    QCOMPARE(f.shownRow(), row);
    f.check();

    const QString expected = crlfLines(lines);
    QCOMPARE(f.outputText(), expected);
    QCOMPARE(f.outputBox()->toPlainText(), withLf(expected));
    QCOMPARE(f.shownRow(), row);
    QVERIFY(f.reports().empty());
}

void TestCheckButton::countersHoldTheCounts()
{
    WindowDriver f;
    f.enterRow("31415926535");
    f.check();
    // Entry k is the count of digit k, and the ten entries add up to the 11 cells: 5 occurs at
    // cells 4, 8 and 10, hence the 3 in sixth place.
    const QStringList counts = QString("0 2 1 2 1 3 1 0 0 1").split(u' ');
    QCOMPARE(f.counters(), counts);
    QCOMPARE(f.shownCounters(), counts);
    QVERIFY(!f.counterList()->isVisible());

    // The clear button leaves the counts of the last check; the next check counts afresh.
    f.clear();
    QCOMPARE(f.counters(), counts);
    f.check();
    // Clearing left a row of eleven zeros. Had the old counts been kept, the 1 and 3 entries would
    // still show 2 here.
    QCOMPARE(f.counters(), QString("11 0 0 0 0 0 0 0 0 0").split(u' '));
    QCOMPARE(f.outputText(),
             crlfLines(QStringList{kHeader, repeated(0, 11), kPlateau} + QStringList(10, pair(0))));
}

void TestCheckButton::checkTwiceGivesTheSameText()
{
    WindowDriver f;
    // The digit 7 occurs three times, so counts carried into the second check would make it 6 and
    // change the repeat line as well as the counters.
    f.enterRow("12773456789");
    f.check();
    const QString first = f.outputText();
    f.check();
    QCOMPARE(f.outputText(), first);
    QCOMPARE(f.counters(), QString("0 1 1 1 1 1 1 3 1 1").split(u' '));
}

void TestCheckButton::failingCheckKeepsWhatItWrote_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("counters");

    // The row is 1 2 3 ... with the one bad caption; the cells before it are counted.
    QTest::newRow("caption beyond 16 bits")
        << 3 << "40000" << int(rt::RuntimeError::Overflow) << "0 1 1 1 0 0 0 0 0 0";
    QTest::newRow("caption with no counter row")
        << 5 << "12" << int(rt::RuntimeError::NoSuchRow) << "0 1 1 1 1 1 0 0 0 0";
}

void TestCheckButton::failingCheckKeepsWhatItWrote()
{
    QFETCH(int, cell);
    QFETCH(QString, caption);
    QFETCH(int, error);
    QFETCH(QString, counters);

    WindowDriver f;
    f.enterRow("12345678901");
    // The caption is set on the control itself, since it has to hold text that is not a single
    // digit.
    f.form().digitCells().member(cell).setCaption(caption.toStdU16String());
    f.form().runtime().flush();

    f.check();
    QCOMPARE(f.reports().size(), size_t(1));
    QCOMPARE(int(f.reports().front().code()), error);
    // The header is written before counting starts and the repeat lines after it ends, so a
    // failure while counting leaves the header alone.
    QCOMPARE(f.outputText(), crlfLines({kHeader}));
    QCOMPARE(f.outputBox()->toPlainText(), withLf(crlfLines({kHeader})));
    QCOMPARE(f.counters(), counters.split(u' '));
    QCOMPARE(f.cell(cell)->text(), caption);

    // The program goes on: with the caption made a digit again, the next check is whole.
    f.form().digitCells().member(cell).setCaption(u"0");
    f.check();
    QCOMPARE(f.reports().size(), size_t(1));
    // Only the ending is compared, because the new 0 also changes the repeat lines above it. The
    // report count staying at 1 shows that this second check raised nothing.
    QVERIFY(f.outputText().endsWith(crlfLines({kPlateau, kNoPair})));
}

// The window needs a QApplication, which QTEST_MAIN creates before the tests run when Qt Widgets
// is in use.
QTEST_MAIN(TestCheckButton)
#include "tst_check_button.moc"
