#pragma once

#include "runtime/text.h"

#include <QString>
#include <QStringList>
#include <vector>

// The runtime's UTF-16 texts as Qt's, and back: both hold the same UTF-16 code units, so
// nothing is lost either way.
inline QString toQString(const rt::Text &text)
{
    return QString::fromStdU16String(text);
}

inline rt::Text fromQString(const QString &text)
{
    return text.toStdU16String();
}

inline QStringList toQStringList(const std::vector<rt::Text> &texts)
{
    QStringList list;
    list.reserve(qsizetype(texts.size()));
    for (const rt::Text &text : texts)
        list.append(toQString(text));
    return list;
}
