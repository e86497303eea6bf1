#include "digit_checks.h"

#include "runtime/conversions.h"

namespace {

constexpr qint16 kCells = 11;
constexpr qint16 kDigits = 10;

const QString kLineBreak = QStringLiteral("\r\n");

// Appending rereads the box's whole text, so that the report builds on whatever it shows.
void appendLine(rt::TextBox &box, const QString &line)
{
    box.setText(box.Text() + line + kLineBreak);
}

} // namespace

void DigitChecks::CheckDirichlet() const
{
    Text1.Item(0).setText(QStringLiteral("Проверка принцип на Дирихле: ") + kLineBreak);

    rt::ListBox &counters = List1.Item(0);
    counters.Clear();
    for (qint16 digit = 0; digit < kDigits; ++digit)
        counters.AddItem(rt::toText(0));

    for (qint16 i = 0; i < kCells; ++i) {
        const qint16 row = rt::toInteger(rt::numericValue(Label2.Item(i).Caption()));
        const qint16 count = rt::toInteger(rt::numericValue(counters.List(row)));
        counters.setList(row, rt::toText(rt::add(count, 1)));
    }

    for (qint16 digit = 0; digit < kDigits; ++digit) {
        const qint16 count = rt::toInteger(rt::numericValue(counters.List(digit)));
        if (count <= 1)
            continue;
        appendLine(Text1.Item(0), QStringLiteral("Повтаряща се цифра: ") + rt::toText(digit) +
                                      QStringLiteral(" : ") + rt::toText(count) +
                                      QStringLiteral(" пъти;"));
    }

    CheckPlateau();
}

void DigitChecks::CheckPlateau() const
{
    // The left neighbour's value is compared as it is; only the current cell's is rounded.
    double previous = rt::numericValue(Label2.Item(0).Caption());
    bool found = false;
    appendLine(Text1.Item(0), QStringLiteral("Проверка за площадка:"));

    for (qint16 i = 1; i < kCells; ++i) {
        const qint16 current = rt::toInteger(rt::numericValue(Label2.Item(i).Caption()));
        if (rt::equals(current, previous)) {
            appendLine(Text1.Item(0),
                       QStringLiteral("Равни съседни цифри: ") + rt::toText(current));
            found = true;
        }
        previous = current;
    }

    if (!found)
        appendLine(Text1.Item(0), QStringLiteral("Няма равни съседни цифри! "));
}
