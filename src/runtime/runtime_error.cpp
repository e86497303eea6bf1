/*
 * Pairs each error code with its Bulgarian message, built when the error is made; report() puts
 * the number in front of it for the user.
 */
#include "runtime_error.h"

namespace rt {

RuntimeError RuntimeError::overflow()
{
    return {Overflow, u"Препълване"};
}

RuntimeError RuntimeError::noSuchMember(const Text &array, int index)
{
    // Array "Label2" with index 7 is named Label2(7), the form controlName() gives its members.
    return {NoSuchMember,
            u"Няма елемент " + array + u'(' + decimal(index) + u") в масива от контроли"};
}

RuntimeError RuntimeError::noSuchRow(const Text &list, int row)
{
    return {NoSuchRow, u"Няма ред " + decimal(row) + u" в списъка " + list};
}

RuntimeError RuntimeError::operationFailed(const Text &control)
{
    return {OperationFailed, u"Операцията с " + control + u" не успя"};
}

Text RuntimeError::report() const
{
    return u"Грешка при изпълнение " + decimal(number()) + u": " + message_;
}

} // namespace rt
