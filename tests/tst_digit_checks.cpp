/*
 * Runs DigitChecks on bare rt controls, with no window or QApplication. Captions go into the
 * Label2 cells, CheckDirichlet reads them, and the tests then look at the report in Text1 and the
 * counts in List1. One test follows a complete check, the other makes a chosen cell raise an error
 * and looks at what had been written by then. The tests build their own Controls, so a failed
 * check cannot affect the next row.
 */
#include "analysis/digit_checks.h"

#include <QTest>

// The checks on their own, without any widget: how a check that fails midway leaves the
// output box and the counters.
class TestDigitChecks : public QObject {
    Q_OBJECT

private slots:
    void reportsWithoutWidgets();
    void failureLeavesWhatWasWritten_data();
    void failureLeavesWhatWasWritten();
};

namespace {

// The order of the members matters: they are constructed from top to bottom, so the runtime exists
// before the arrays that take it and the arrays before the checks, and they are destroyed in
// reverse.
struct Controls {
    rt::Runtime runtime;
    rt::ControlArray<rt::Label> Label2{runtime, u"Label2", 11, rt::Text(u"0")};
    rt::ControlArray<rt::TextBox> Text1{runtime, u"Text1", 2};
    rt::ControlArray<rt::ListBox> List1{runtime, u"List1", 1};
    DigitChecks checks{Label2, Text1, List1};

    // Word i goes to cell i, so a list may hold at most 11 captions. A shorter one would leave the
    // remaining cells as they were.
    void setCaptions(const QStringList &captions)
    {
        for (int i = 0; i < captions.size(); ++i)
            Label2.member(i).setCaption(captions[i].toStdU16String());
    }
    // Row k of the list is the count of digit k, so the result can be compared with ten numbers in
    // digit order.
    QStringList counters() const
    {
        QStringList rows;
        for (int k = 0; k < List1.member(0).ListCount(); ++k)
            rows << QString::fromStdU16String(List1.member(0).List(qint16(k)));
        return rows;
    }
};

} // namespace

void TestDigitChecks::reportsWithoutWidgets()
{
    Controls controls;
    controls.setCaptions(QString("3 1 4 1 5 9 2 6 5 3 5").split(u' '));
    controls.checks.CheckDirichlet();
    // The whole text is compared, including the blank before the line end in the header and in the
    // last line.
    QCOMPARE(QString::fromStdU16String(controls.Text1.member(0).Text()),
             QStringLiteral("Проверка принцип на Дирихле: \r\n"
                            "Повтаряща се цифра: 1 : 2 пъти;\r\n"
                            "Повтаряща се цифра: 3 : 2 пъти;\r\n"
                            "Повтаряща се цифра: 5 : 3 пъти;\r\n"
                            "Проверка за площадка:\r\n"
                            "Няма равни съседни цифри! \r\n"));
    QCOMPARE(controls.counters(), QString("0 2 1 2 1 3 1 0 0 1").split(u' '));
}

void TestDigitChecks::failureLeavesWhatWasWritten_data()
{
    QTest::addColumn<QString>("captions");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("counters");

    // A failure while counting: only the header is written, the cells before the failing
    // one are counted, and the plateau check does not run.
    QTest::newRow("caption beyond 16 bits")
        << "1 1 2 40000 0 0 0 0 0 0 0" << int(rt::RuntimeError::Overflow) << "0 2 1 0 0 0 0 0 0 0";
    QTest::newRow("caption below 16 bits")
        << "-40000 1 2 3 4 5 6 7 8 9 0" << int(rt::RuntimeError::Overflow) << "0 0 0 0 0 0 0 0 0 0";
    // 12 fits in 16 bits, so it passes the conversion and fails only when counter row 12 is looked
    // up, after five nines have been counted.
    QTest::newRow("caption with no counter row")
        << "9 9 9 9 9 12 0 0 0 0 0" << int(rt::RuntimeError::NoSuchRow) << "0 0 0 0 0 0 0 0 0 5";
    QTest::newRow("negative caption")
        << "-1 0 0 0 0 0 0 0 0 0 0" << int(rt::RuntimeError::NoSuchRow) << "0 0 0 0 0 0 0 0 0 0";
    // The first ten cells count each digit once before the last one fails. 32767 is the 16-bit
    // maximum, so the error is a missing row and not an overflow.
    QTest::newRow("last cell fails")
        << "0 1 2 3 4 5 6 7 8 9 32767" << int(rt::RuntimeError::NoSuchRow) << "1 1 1 1 1 1 1 1 1 1";
}

void TestDigitChecks::failureLeavesWhatWasWritten()
{
    QFETCH(QString, captions);
    QFETCH(int, error);
    QFETCH(QString, counters);

    Controls controls;
    // Old text in the box shows that the header replaces the previous report and is not appended
    // to it.
    controls.Text1.member(0).setText(u"previous report\r\n");
    controls.setCaptions(captions.split(u' '));
    try {
        controls.checks.CheckDirichlet();
        QFAIL("the check raised no error");
    } catch (const rt::RuntimeError &raised) {
        QCOMPARE(int(raised.code()), error);
    }
    QCOMPARE(QString::fromStdU16String(controls.Text1.member(0).Text()),
             QStringLiteral("Проверка принцип на Дирихле: \r\n"));
    QCOMPARE(controls.counters(), counters.split(u' '));
    // The cell keeps its text even when it is the one that failed, as "-40000" does in the second
    // row.
    QCOMPARE(QString::fromStdU16String(controls.Label2.member(0).Caption()),
             captions.split(u' ').first());
}

QTEST_APPLESS_MAIN(TestDigitChecks)
#include "tst_digit_checks.moc"
