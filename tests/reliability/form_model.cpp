/*
 * Models the form's events on plain data, to predict the state, the error and the sequence of
 * control operations. Each event function wraps the caller's State in a Player, whose accessors
 * pass through op() before they touch the state; there the operation is counted, traced and
 * possibly made to fail. A Failure ends the event and play() turns it into the Outcome's error,
 * keeping the changes made so far. reportFor() and countsFor() work straight from a row of digits
 * without a Player, as a second way to the same results.
 */
#include "form_model.h"

#include <array>
#include <stdexcept>

namespace {

constexpr int kCells = 11;
constexpr int kDigits = 10;
const QString kCrLf = QStringLiteral("\r\n");
const QString kHeader = QStringLiteral("Проверка принцип на Дирихле: ");
const QString kPlateau = QStringLiteral("Проверка за площадка:");
const QString kNoPair = QStringLiteral("Няма равни съседни цифри! ");

QString repeatedLine(int digit, int count)
{
    return QStringLiteral("Повтаряща се цифра: ") + QString::fromStdString(std::to_string(digit)) +
           QStringLiteral(" : ") + QString::fromStdString(std::to_string(count)) +
           QStringLiteral(" пъти;");
}

QString pairLine(int digit)
{
    return QStringLiteral("Равни съседни цифри: ") + QString::fromStdString(std::to_string(digit));
}

// Thrown inside an event and caught in play(), so it never leaves the model.
struct Failure {
    FormModel::Error error;
};

// Plays one event: counts its operations, applies the faults, keeps the trace.
class Player {
public:
    // Both arguments are held by reference: the caller's state is changed in place, and both must
    // outlive the player.
    Player(FormModel::State &state, const Faults &faults) : state(state), faults_(faults) {}

    void op(const QString &control)
    {
        // Counting comes first, so operations are numbered from 1 and a fault position of 0
        // matches none. A failing operation is still counted and traced. If both faults name the
        // same operation, the state change runs before the failure.
        ++outcome.operations;
        outcome.trace << control;
        if (outcome.operations == faults_.beforeAt && faults_.before)
            faults_.before(state);
        if (outcome.operations == faults_.failAt)
            throw Failure{FormModel::Error::OperationFailed};
    }

    // The numeric value of a caption or row. The tests only give texts that are decimal
    // integers; anything else is a mistake in the test.
    static double value(const QString &text)
    {
        bool ok = false;
        const long long number = text.toLongLong(&ok);
        // toLongLong() accepts a leading plus and surrounding blanks, so these are refused here.
        // The logic_error is no Failure and passes through play() to the test.
        if (!ok || text.startsWith(u'+') || text.contains(u' '))
            throw std::logic_error("the model only knows decimal integers: " + text.toStdString());
        return double(number);
    }
    static int toInt16(double value)
    {
        // The range is checked while the value is still a double: 32767 passes, 32768 is an
        // overflow.
        if (value < -32768.0 || value > 32767.0)
            throw Failure{FormModel::Error::Overflow};
        return int(value);
    }
    static int increment(int value)
    {
        if (value == 32767)
            throw Failure{FormModel::Error::Overflow};
        return value + 1;
    }
    static QString text(int value) { return QString::fromStdString(std::to_string(value)); }

    // Label2(i): the lookup is an operation of its own.
    void cell(int i)
    {
        // The operation is recorded before the index is checked, so a bad index still appears in
        // the trace.
        op(QStringLiteral("Label2(%1)").arg(i));
        if (i < 0 || i >= kCells)
            throw Failure{FormModel::Error::NoSuchMember};
    }
    QString caption(int i)
    {
        // There is no index check here; callers go through cell(i) first. Reading one caption thus
        // costs two operations of the same name.
        op(QStringLiteral("Label2(%1)").arg(i));
        return state.captions[i];
    }
    void setCaption(int i, const QString &caption)
    {
        op(QStringLiteral("Label2(%1)").arg(i));
        state.captions[i] = caption;
    }
    void box() { op(QStringLiteral("Text1(0)")); }
    QString text()
    {
        op(QStringLiteral("Text1(0)"));
        return state.text;
    }
    void setText(const QString &text)
    {
        op(QStringLiteral("Text1(0)"));
        state.text = text;
    }
    void list() { op(QStringLiteral("List1(0)")); }
    void clearList()
    {
        op(QStringLiteral("List1(0)"));
        state.counters.clear();
    }
    void addItem(const QString &text)
    {
        op(QStringLiteral("List1(0)"));
        state.counters << text;
    }
    QString row(int k)
    {
        op(QStringLiteral("List1(0)"));
        // Checked after op(), because a fault may have changed the number of rows just before.
        checkRow(k);
        return state.counters[k];
    }
    void setRow(int k, const QString &text)
    {
        op(QStringLiteral("List1(0)"));
        checkRow(k);
        state.counters[k] = text;
    }
    void checkRow(int k) const
    {
        if (k < 0 || k >= state.counters.size())
            throw Failure{FormModel::Error::NoSuchRow};
    }

    void appendLine(const QString &line)
    {
        // Three operations: lookup, read, write. A failure at any of them leaves the text as it
        // was, and a change slipped in between the read and the write is overwritten.
        box();
        const QString before = text();
        setText(before + line + kCrLf);
    }

    void resetDigits()
    {
        // Two operations a cell, so a failure at operation 6 leaves cells 0 and 1 reset and the
        // others untouched.
        for (int k = 0; k < kCells; ++k) {
            cell(k);
            setCaption(k, text(0));
        }
    }

    void checkDirichlet()
    {
        box();
        setText(kHeader + kCrLf);
        list();
        clearList();
        // Row k counts the digit k, so all ten rows must exist before the counting starts.
        for (int digit = 0; digit < kDigits; ++digit)
            addItem(text(0));
        for (int i = 0; i < kCells; ++i) {
            cell(i);
            // The caption picks the row: "3" turns row 3 from "1" into "2". A caption of "12"
            // passes the conversion but ends in NoSuchRow, with the cells before it already
            // counted.
            const int k = toInt16(value(caption(i)));
            const int count = toInt16(value(row(k)));
            setRow(k, text(increment(count)));
        }
        for (int k = 0; k < kDigits; ++k) {
            // The counts are read back from the list, not remembered. For 31415926535 the lines
            // name 1 twice, 3 twice and 5 three times, in the order of the digits.
            const int count = toInt16(value(row(k)));
            if (count > 1)
                appendLine(repeatedLine(k, count));
        }
        checkPlateau();
    }

    void checkPlateau()
    {
        cell(0);
        // The first caption stays a double without a range check, while the later ones are
        // narrowed to 16 bits and can overflow. It is read before the heading is written, which
        // fixes the order in the trace.
        double previous = value(caption(0));
        bool found = false;
        appendLine(kPlateau);
        for (int i = 1; i < kCells; ++i) {
            cell(i);
            const int current = toInt16(value(caption(i)));
            // Each pair gives its own line: three equal digits in a row give two lines, and eleven
            // zeros give ten.
            if (double(current) == previous) {
                appendLine(pairLine(current));
                found = true;
            }
            previous = current;
        }
        if (!found)
            appendLine(kNoPair);
    }

    template <typename Handler> Outcome play(Handler handler)
    {
        // Nothing is rolled back on a failure: the state keeps whatever the handler had done by
        // then.
        try {
            handler();
        } catch (const Failure &failure) {
            outcome.error = failure.error;
        }
        return outcome;
    }

    FormModel::State &state;
    Outcome outcome;

private:
    const Faults &faults_;
};

} // namespace

const QString &FormModel::taskStatement()
{
    static const QString text = QString::fromUtf16(
        u"Най-разпространената формулировка за принципа на Дирихле гласи: Да предположим, че N "
        u"броя предмета са разположени в М чекмеджета. Ако броя предмети е повече от броя "
        u"чекмеджета, то тогава в поне едно чекмедже има повече от един предмет.\r\n"
        u"Да се реализира проект представящ вътрешнопредметни връзки в Информатика.\r\n"
        u"Тема на проекта: Soravin.\r\n"
        u"Проектът да съдържа 11 броя обекти, като се предостави възможност (чрез събитие "
        u"On-Click) за изписване на 1 от 10 различни цифри (0-9) върху обекта.\r\n"
        u"В началото всеки обект съдържа цифра 0. Потребителят може да промени цифрата за всеки "
        u"отделен обект.\r\n"
        u"Да се извежда следната информация:\r\n"
        u"кои цифри и колко пъти се повтарят;\r\n"
        u"има ли двойка съседни еднакви цифри.\r\n");
    return text;
}

FormModel::State FormModel::atStart()
{
    // The counter list starts empty; only a check fills it.
    return {QStringList(kCells, QStringLiteral("0")), taskStatement(), {}};
}

Outcome FormModel::load(State &state, const Faults &faults)
{
    Player player(state, faults);
    return player.play([&] { player.resetDigits(); });
}

Outcome FormModel::clickCell(State &state, int index, const Faults &faults)
{
    Player player(state, faults);
    return player.play([&] {
        player.cell(index);
        const int n = Player::toInt16(Player::value(player.caption(index)));
        // Truncating division: the remainder takes the sign of n + 1.
        const int r = Player::increment(n) % 10;
        player.setCaption(index, Player::text(r));
    });
}

Outcome FormModel::command(State &state, int index, const Faults &faults)
{
    Player player(state, faults);
    return player.play([&] {
        // Clearing resets the cells before the text and leaves the counters alone. Any other index
        // performs no operation.
        if (index == 0) {
            player.checkDirichlet();
        } else if (index == 1) {
            player.resetDigits();
            player.box();
            player.setText(QString());
        }
    });
}

QString FormModel::reportFor(const QString &digits)
{
    // The characters must be 0 to 9: digitValue() is the index into counts and gives -1 for a
    // character that is no digit.
    std::array<int, kDigits> counts{};
    for (QChar c : digits)
        ++counts[c.digitValue()];
    QString report = kHeader + kCrLf;
    for (int k = 0; k < kDigits; ++k)
        if (counts[k] > 1)
            report += repeatedLine(k, counts[k]) + kCrLf;
    report += kPlateau + kCrLf;
    bool found = false;
    // Starts at the second digit, so a row of one digit or none gets the line for no pair.
    for (int i = 1; i < digits.size(); ++i) {
        if (digits[i] == digits[i - 1]) {
            report += pairLine(digits[i].digitValue()) + kCrLf;
            found = true;
        }
    }
    if (!found)
        report += kNoPair + kCrLf;
    return report;
}

QStringList FormModel::countsFor(const QString &digits)
{
    // Ten rows come back whatever the input; a digit that does not occur gives "0".
    QStringList rows;
    for (int k = 0; k < kDigits; ++k)
        rows << QString::number(digits.count(QChar(u'0' + k)));
    return rows;
}

QString FormModel::nextDigit(QChar digit)
{
    // The wrap needs its own case, since the character after '9' is no digit.
    return digit == u'9' ? QStringLiteral("0") : QString(QChar(digit.unicode() + 1));
}
