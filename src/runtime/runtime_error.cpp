#include "runtime_error.h"

namespace rt {

RuntimeError RuntimeError::overflow()
{
    return {Overflow, QStringLiteral("Препълване")};
}

RuntimeError RuntimeError::noSuchMember(const QString &array, int index)
{
    return {NoSuchMember,
            QStringLiteral("Няма елемент %1(%2) в масива от контроли").arg(array).arg(index)};
}

RuntimeError RuntimeError::noSuchRow(const QString &list, int row)
{
    return {NoSuchRow, QStringLiteral("Няма ред %1 в списъка %2").arg(row).arg(list)};
}

RuntimeError RuntimeError::operationFailed(const QString &control)
{
    return {OperationFailed, QStringLiteral("Операцията с %1 не успя").arg(control)};
}

QString RuntimeError::report() const
{
    return QStringLiteral("Грешка при изпълнение %1: %2").arg(number()).arg(message_);
}

} // namespace rt
