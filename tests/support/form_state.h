#pragma once

#include <QString>
#include <QStringList>

// What the procedures can change: the window's whole state.
struct FormState {
    QStringList captions; // Label2(0) to Label2(10)
    QString text;         // Text1(0)
    QStringList counters; // the rows of List1(0)

    bool operator==(const FormState &) const = default;
};
