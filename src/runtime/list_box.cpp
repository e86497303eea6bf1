/*
 * Keeps the rows in memory and hands the whole list to the bound view when the runtime presents
 * it. Row access reports the operation, then checks the row, and only then acts, so a refused call
 * changes nothing.
 */
#include "list_box.h"

#include "runtime_error.h"

namespace rt {

void ListBox::Clear()
{
    operation();
    rows_.clear();
    changed();
}

void ListBox::AddItem(const Text &text)
{
    operation();
    rows_.push_back(text);
    changed();
}

Text ListBox::List(std::int16_t row) const
{
    operation();
    checkRow(row);
    return rows_.at(row);
}

void ListBox::setList(std::int16_t row, const Text &text)
{
    operation();
    checkRow(row);
    rows_[row] = text;
    changed();
}

void ListBox::checkRow(std::int16_t row) const
{
    // With 3 rows, 0 to 2 pass and 3 is refused; an empty list refuses every row.
    if (row < 0 || std::size_t(row) >= rows_.size())
        throw RuntimeError::noSuchRow(name(), row);
}

void ListBox::bind(View view)
{
    // A list starts with no rows, as its widget does.
    view_ = std::move(view);
}

void ListBox::present()
{
    if (view_)
        view_(rows_);
}

} // namespace rt
