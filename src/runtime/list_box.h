#pragma once

#include "control.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace rt {

// A list box: rows of text, numbered from 0.
class ListBox : public Control {
public:
    using View = std::function<void(const std::vector<Text> &rows)>;

    ListBox(Runtime &runtime, Text name) : Control(runtime, std::move(name)) {}

    void Clear();
    // Appends the text as the new last row.
    void AddItem(const Text &text);
    // A row that does not exist raises RuntimeError::NoSuchRow.
    Text List(std::int16_t row) const;
    void setList(std::int16_t row, const Text &text);

    int ListCount() const { return int(rows_.size()); }

    void bind(View view);

private:
    void present() override;
    void checkRow(std::int16_t row) const;

    std::vector<Text> rows_;
    View view_;
};

} // namespace rt
