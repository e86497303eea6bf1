/*
 * Checks a row of eleven cells for repeated digits and for equal neighbours, and reports in the
 * first text box. CheckDirichlet starts the report afresh, counts in a list box and ends by
 * calling CheckPlateau, which appends its part; called by itself, that one adds to the text
 * already there.
 */
#include "digit_checks.h"

#include "runtime/conversions.h"

namespace {

// One cell more than there are digits, so cells that all hold digits must repeat at least one.
constexpr std::int16_t kCells = 11;
constexpr std::int16_t kDigits = 10;

constexpr const char16_t *kLineBreak = u"\r\n";

// Appending rereads the box's whole text, so that the report builds on whatever it shows.
void appendLine(rt::TextBox &box, const rt::Text &line)
{
    box.setText(box.Text() + line + kLineBreak);
}

} // namespace

void DigitChecks::CheckDirichlet() const
{
    textBoxes_.Item(0).setText(rt::Text(u"Проверка принцип на Дирихле: ") + kLineBreak);

    rt::ListBox &counters = counters_.Item(0);
    counters.Clear();
    // One row per digit, so a digit is also the index of its counter.
    for (std::int16_t digit = 0; digit < kDigits; ++digit)
        counters.AddItem(rt::toText(0));

    for (std::int16_t i = 0; i < kCells; ++i) {
        // The caption's value is used directly as a row, so it must be from 0 to 9.
        const std::int16_t row = rt::toInteger(rt::numericValue(cells_.Item(i).Caption()));
        const std::int16_t count = rt::toInteger(rt::numericValue(counters.List(row)));
        counters.setList(row, rt::toText(rt::add(count, 1)));
    }

    for (std::int16_t digit = 0; digit < kDigits; ++digit) {
        const std::int16_t count = rt::toInteger(rt::numericValue(counters.List(digit)));
        if (count <= 1)
            continue;
        appendLine(textBoxes_.Item(0), u"Повтаряща се цифра: " + rt::toText(digit) + u" : " +
                                           rt::toText(count) + u" пъти;");
    }

    CheckPlateau();
}

void DigitChecks::CheckPlateau() const
{
    // The left neighbour's value is compared as it is; only the current cell's is rounded.
    double previous = rt::numericValue(cells_.Item(0).Caption());
    bool found = false;
    appendLine(textBoxes_.Item(0), u"Проверка за площадка:");

    for (std::int16_t i = 1; i < kCells; ++i) {
        const std::int16_t current = rt::toInteger(rt::numericValue(cells_.Item(i).Caption()));
        // Works pair by pair: three equal cells in a row give two lines.
        if (rt::equals(current, previous)) {
            appendLine(textBoxes_.Item(0), u"Равни съседни цифри: " + rt::toText(current));
            found = true;
        }
        previous = current;
    }

    if (!found)
        appendLine(textBoxes_.Item(0), u"Няма равни съседни цифри! ");
}
