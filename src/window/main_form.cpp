/*
 * Turns form events into changes of the control arrays. The public load and click calls hand the
 * matching handler to the runtime's dispatch, so the handlers run inside its event boundary. No
 * digit is stored apart from the cells: a caption is read back as a number on each click.
 */
#include "main_form.h"

#include "layout.h"
#include "runtime/conversions.h"
#include "runtime/text.h"

// The runtime and the arrays are declared before checks_, so they are constructed before it
// receives them.
MainForm::MainForm()
    : cells_(runtime_, rt::fromAscii(layout::kDigitCellArray), kDigitCells),
      textBoxes_(runtime_, rt::fromAscii(layout::kTextBoxArray), kTextBoxes),
      counters_(runtime_, rt::fromAscii(layout::kCounterArray), 1),
      checks_(cells_, textBoxes_, counters_)
{
}

void MainForm::load()
{
    runtime_.dispatch([this] { onLoad(); });
}

void MainForm::clickDigitCell(std::int16_t index)
{
    runtime_.dispatch([this, index] { onDigitCellClick(index); });
}

void MainForm::clickCommand(std::int16_t index)
{
    runtime_.dispatch([this, index] { onCommandClick(index); });
}

rt::Text MainForm::digitCellName(int index, const rt::Text &digit)
{
    return u"Клетка " + rt::decimal(index + 1) + u": " + digit;
}

void MainForm::ResetDigits()
{
    for (std::int16_t k = 0; k < kDigitCells; ++k)
        cells_.Item(k).setCaption(rt::toText(0));
}

void MainForm::onLoad()
{
    ResetDigits();
}

void MainForm::onDigitCellClick(std::int16_t index)
{
    rt::Label &cell = cells_.Item(index);
    const std::int16_t digit = rt::toInteger(rt::numericValue(cell.Caption()));
    // The remainder truncates toward zero, as 16-bit integer division does.
    const auto next = std::int16_t(rt::add(digit, 1) % 10);
    // A click steps the digit by one and wraps: 3 becomes 4, 9 gives 10 % 10 = 0.
    cell.setCaption(rt::toText(next));
}

void MainForm::onCommandClick(std::int16_t index)
{
    switch (index) {
    case 0:
        checks_.CheckDirichlet();
        break;
    case 1:
        ResetDigits();
        // Only text box 0 is emptied; box 1 keeps its text.
        textBoxes_.Item(0).setText(rt::Text());
        break;
    default:
        break;
    }
}
