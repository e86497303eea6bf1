#include "form_model.h"
#include "window_driver.h"

#include <QScopeGuard>
#include <QTest>

// Run-time errors inside every handler: each control operation of an event made to fail in
// turn, and values beyond 16 bits in the captions and counter rows. After each the error is
// reported once, the window holds exactly what the operations before the failing one wrote,
// and the next event works as usual.
class TestFailurePoints : public QObject {
    Q_OBJECT

private slots:
    void everyOperationFails_data();
    void everyOperationFails();
    void valuesBeyondSixteenBits_data();
    void valuesBeyondSixteenBits();
};

namespace {

enum class Handler { Load, CellClick, Command };

struct Event {
    Handler handler;
    int index = 0;
};

FormState stateOf(const QString &row, const QString &text, const QStringList &counters)
{
    QStringList captions;
    for (QChar digit : row)
        captions << QString(digit);
    return {captions, text, counters};
}

Outcome play(FormState &state, Event event, const Faults &faults = {})
{
    switch (event.handler) {
    case Handler::Load:
        return FormModel::load(state, faults);
    case Handler::CellClick:
        return FormModel::clickCell(state, event.index, faults);
    case Handler::Command:
        return FormModel::command(state, event.index, faults);
    }
    Q_UNREACHABLE();
}

// The event as the program receives it: Load from the runtime, the clicks through the window.
void deliver(WindowDriver &f, Event event)
{
    switch (event.handler) {
    case Handler::Load:
        f.form().load();
        break;
    case Handler::CellClick:
        f.clickCell(event.index);
        break;
    case Handler::Command:
        f.clickButton(event.index);
        break;
    }
}

QString visible(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\\r\\n"));
}

// Both the controls and their widgets hold the expected state.
void compareWindow(const WindowDriver &f, const FormState &expected)
{
    for (const FormState &actual : {f.state(), f.shown()}) {
        QCOMPARE(actual.captions, expected.captions);
        QCOMPARE(visible(actual.text), visible(expected.text));
        QCOMPARE(actual.counters, expected.counters);
    }
}

const QString kPi = QStringLiteral("31415926535");
const QString kRuns = QStringLiteral("00777123456");

} // namespace

Q_DECLARE_METATYPE(Event)
Q_DECLARE_METATYPE(FormState)

void TestFailurePoints::everyOperationFails_data()
{
    QTest::addColumn<Event>("event");
    QTest::addColumn<FormState>("start");

    const FormState atStart = FormModel::atStart();
    const FormState checkedPi = stateOf(kPi, FormModel::reportFor(kPi), FormModel::countsFor(kPi));
    const FormState clearedAfterRuns =
        stateOf(QString(11, u'0'), QString(), FormModel::countsFor(kRuns));
    const FormState staleReport = stateOf(QStringLiteral("88888888888"),
                                          FormModel::reportFor(kRuns), FormModel::countsFor(kRuns));
    const FormState nines = stateOf(QStringLiteral("99999999999"), FormModel::reportFor(kPi),
                                    FormModel::countsFor(kPi));

    const Event load{Handler::Load};
    const Event check{Handler::Command, 0};
    const Event clear{Handler::Command, 1};

    QTest::newRow("load at start") << load << atStart;
    QTest::newRow("load over a checked row") << load << checkedPi;

    QTest::newRow("click Label2(0) at start") << Event{Handler::CellClick, 0} << atStart;
    QTest::newRow("click Label2(10), 5 to 6, after a check")
        << Event{Handler::CellClick, 10} << checkedPi;
    QTest::newRow("click Label2(6), 9 to 0") << Event{Handler::CellClick, 6} << nines;

    QTest::newRow("check at start: task statement replaced, counters made") << check << atStart;
    QTest::newRow("check again over its own report") << check << checkedPi;
    QTest::newRow("check after clear: counters of the last check redone")
        << check << clearedAfterRuns;
    QTest::newRow("check runs of equal digits over a stale report") << check << staleReport;
    QTest::newRow("check all nines: one line per pair") << check << nines;
    QTest::newRow("check five repeated digits")
        << check << stateOf(QStringLiteral("11223344556"), QString(), FormModel::countsFor(kPi));

    QTest::newRow("clear at start") << clear << atStart;
    QTest::newRow("clear after a check") << clear << checkedPi;
    QTest::newRow("clear when already clear") << clear << clearedAfterRuns;
}

void TestFailurePoints::everyOperationFails()
{
    QFETCH(Event, event);
    QFETCH(FormState, start);

    WindowDriver f;
    f.setState(start);

    // Without a fault: the operations the model counts, and its result.
    FormState whole = start;
    const Outcome plain = play(whole, event);
    QVERIFY(!plain.error);
    deliver(f, event);
    QCOMPARE(f.faults().operationsInLastEvent(), plain.operations);
    QVERIFY(f.reports().empty());
    compareWindow(f, whole);
    qInfo("%d failure points", plain.operations);

    for (int n = 1; n <= plain.operations; ++n) {
        const auto context = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qWarning("with operation %d of %d failing, on %s", n, plain.operations,
                         qPrintable(plain.trace[n - 1]));
        });
        f.setState(start);
        f.reports().clear();

        f.faults().failAt(n);
        deliver(f, event);
        const int performed = f.faults().operationsInLastEvent();
        f.faults().failAt(0);

        FormState expected = start;
        const Outcome failed = play(expected, event, {.failAt = n});
        QCOMPARE(failed.error, ModelError::OperationFailed);
        QCOMPARE(performed, n);
        QCOMPARE(f.reports().size(), size_t(1));
        QCOMPARE(int(f.reports().front().code()), int(ModelError::OperationFailed));
        QVERIFY2(
            QString::fromStdU16String(f.reports().front().message()).contains(plain.trace[n - 1]),
            qPrintable(QString::fromStdU16String(f.reports().front().message())));
        compareWindow(f, expected);

        // The program goes on: the same event again runs whole from what was left.
        deliver(f, event);
        play(expected, event);
        QCOMPARE(f.reports().size(), size_t(1));
        compareWindow(f, expected);
    }
}

void TestFailurePoints::valuesBeyondSixteenBits_data()
{
    QTest::addColumn<Event>("event");
    QTest::addColumn<FormState>("start");
    // Just before the occurrence-th operation on "hookOn" (none when empty), the text
    // "value" goes into the caption of Label2(which), or into row "which" of the counters.
    QTest::addColumn<QString>("hookOn");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<bool>("intoCounter");
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("error"); // 0 for none

    const auto withCaption = [](QString row, int cell, const QString &caption) {
        FormState state = stateOf(row, FormModel::reportFor(kPi), FormModel::countsFor(kPi));
        state.captions[cell] = caption;
        return state;
    };
    const Event check{Handler::Command, 0};
    const int overflow = int(ModelError::Overflow);
    const int noRow = int(ModelError::NoSuchRow);
    const QString none;

    // A click: the caption's value, plus 1, modulo 10 with the sign of the sum.
    const Event click4{Handler::CellClick, 4};
    QTest::newRow("click 32767: the increment overflows")
        << click4 << withCaption(kPi, 4, "32767") << none << 0 << false << 0 << none << overflow;
    QTest::newRow("click 40000: the conversion overflows")
        << click4 << withCaption(kPi, 4, "40000") << none << 0 << false << 0 << none << overflow;
    QTest::newRow("click -40000: the conversion overflows")
        << click4 << withCaption(kPi, 4, "-40000") << none << 0 << false << 0 << none << overflow;
    QTest::newRow("click 32766 gives 7")
        << click4 << withCaption(kPi, 4, "32766") << none << 0 << false << 0 << none << 0;
    QTest::newRow("click -32768 gives -7")
        << click4 << withCaption(kPi, 4, "-32768") << none << 0 << false << 0 << none << 0;
    QTest::newRow("click -3 gives -2")
        << click4 << withCaption(kPi, 4, "-3") << none << 0 << false << 0 << none << 0;
    QTest::newRow("click 12 gives 3")
        << click4 << withCaption(kPi, 4, "12") << none << 0 << false << 0 << none << 0;

    // A check counts the cells left to right and stops at the first it cannot count.
    QTest::newRow("check 40000 in Label2(3): counted up to Label2(2)")
        << check << withCaption(kPi, 3, "40000") << none << 0 << false << 0 << none << overflow;
    QTest::newRow("check -40000 in Label2(0): nothing counted")
        << check << withCaption(kPi, 0, "-40000") << none << 0 << false << 0 << none << overflow;
    QTest::newRow("check 32767 in Label2(5): no such counter row")
        << check << withCaption(kPi, 5, "32767") << none << 0 << false << 0 << none << noRow;
    QTest::newRow("check -1 in Label2(10): no such counter row")
        << check << withCaption(kPi, 10, "-1") << none << 0 << false << 0 << none << noRow;

    // List1(0) takes 12 operations before the counting (lookup, clear, ten rows); then a
    // read and a write for each cell, so cell i's row is read at operation 13 + 2i.
    const FormState pi = withCaption(kPi, 0, "3");
    QTest::newRow("check: Label2(6)'s row reads 32767, the increment overflows")
        << check << pi << "List1(0)" << 13 + 2 * 6 << true << 2 << "32767" << overflow;
    QTest::newRow("check: Label2(0)'s row reads 32767, the increment overflows")
        << check << pi << "List1(0)" << 13 << true << 3 << "32767" << overflow;
    QTest::newRow("check: Label2(10)'s row reads 32766, counted to 32767")
        << check << pi << "List1(0)" << 13 + 2 * 10 << true << 5 << "32766" << 0;
    // The report reads rows 0 to 9 after the 22 counting operations: row 7 at 35 + 7.
    QTest::newRow("check: row 7 reads 32767 when reported")
        << check << pi << "List1(0)" << 35 + 7 << true << 7 << "32767" << 0;

    // The plateau reads each caption again: the 4th operation on Label2(i) is that read.
    QTest::newRow("check: plateau reads 40000 in Label2(7), repeated digits complete")
        << check << pi << "Label2(7)" << 4 << false << 7 << "40000" << overflow;
    QTest::newRow("check: plateau reads -40000 in Label2(1)")
        << check << pi << "Label2(1)" << 4 << false << 1 << "-40000" << overflow;
    QTest::newRow("check: plateau reads 40000 in Label2(0), compared unrounded")
        << check << pi << "Label2(0)" << 4 << false << 0 << "40000" << 0;
    QTest::newRow("check: plateau reads 1 in Label2(2), a pair with Label2(1)")
        << check << pi << "Label2(2)" << 4 << false << 2 << "1" << 0;
}

void TestFailurePoints::valuesBeyondSixteenBits()
{
    QFETCH(Event, event);
    QFETCH(FormState, start);
    QFETCH(QString, hookOn);
    QFETCH(int, occurrence);
    QFETCH(bool, intoCounter);
    QFETCH(int, which);
    QFETCH(QString, value);
    QFETCH(int, error);

    WindowDriver f;
    f.setState(start);

    Faults faults;
    if (!hookOn.isEmpty()) {
        FormState probe = start;
        const QStringList trace = play(probe, event).trace;
        int seen = 0;
        for (int i = 0; i < trace.size() && !faults.beforeAt; ++i)
            if (trace[i] == hookOn && ++seen == occurrence)
                faults.beforeAt = i + 1;
        QVERIFY(faults.beforeAt > 0);
        faults.before = [&](FormState &state) {
            (intoCounter ? state.counters : state.captions)[which] = value;
        };
        f.faults().runBefore(faults.beforeAt, [&] {
            if (intoCounter)
                f.form().digitCounters().member(0).setList(qint16(which), value.toStdU16String());
            else
                f.form().digitCells().member(which).setCaption(value.toStdU16String());
        });
    }

    FormState expected = start;
    const Outcome outcome = play(expected, event, faults);
    deliver(f, event);
    const int performed = f.faults().operationsInLastEvent();
    f.faults().runBefore(0, {});

    QCOMPARE(outcome.error ? int(*outcome.error) : 0, error);
    QCOMPARE(performed, outcome.operations);
    QCOMPARE(f.reports().size(), size_t(error ? 1 : 0));
    if (error)
        QCOMPARE(int(f.reports().front().code()), error);
    compareWindow(f, expected);

    // The program goes on: a click on another cell works as usual.
    f.clickCell(9);
    FormModel::clickCell(expected, 9);
    QCOMPARE(f.reports().size(), size_t(error ? 1 : 0));
    compareWindow(f, expected);
}

QTEST_MAIN(TestFailurePoints)
#include "tst_failure_points.moc"
