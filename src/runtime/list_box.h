#pragma once

#include "control.h"

#include <QStringList>
#include <functional>

namespace rt {

// A list box: rows of text, numbered from 0.
class ListBox : public Control {
public:
    using View = std::function<void(const QStringList &rows)>;

    ListBox(Runtime &runtime, QString name) : Control(runtime, std::move(name)) {}

    void Clear();
    // Appends the text as the new last row.
    void AddItem(const QString &text);
    // A row that does not exist raises RuntimeError::NoSuchRow.
    QString List(qint16 row) const;
    void setList(qint16 row, const QString &text);

    int ListCount() const { return int(rows_.size()); }

    void bind(View view);

private:
    void present() override;
    void checkRow(qint16 row) const;

    QStringList rows_;
    View view_;
};

} // namespace rt
