#include "list_box.h"

#include "runtime_error.h"

namespace rt {

void ListBox::Clear()
{
    operation();
    rows_.clear();
    changed();
}

void ListBox::AddItem(const QString &text)
{
    operation();
    rows_.append(text);
    changed();
}

QString ListBox::List(qint16 row) const
{
    operation();
    checkRow(row);
    return rows_.at(row);
}

void ListBox::setList(qint16 row, const QString &text)
{
    operation();
    checkRow(row);
    rows_[row] = text;
    changed();
}

void ListBox::checkRow(qint16 row) const
{
    if (row < 0 || row >= rows_.size())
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
