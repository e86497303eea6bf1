#pragma once

#include "form_state.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The run-time errors that the rules give rise to, by the numbers the program reports.
enum class ModelError { OperationFailed = 5, Overflow = 6, NoSuchMember = 340, NoSuchRow = 381 };

// Fault injection for one event: fail the n-th operation, and run a change to the state
// just before the n-th operation (both counted from 1; 0 for none).
struct Faults {
    int failAt = 0;
    int beforeAt = 0;
    std::function<void(FormState &)> before = {};
};

struct Outcome {
    int operations = 0;
    std::optional<ModelError> error;
    // The control that each operation addressed, "Label2(3)", "List1(0)", in order.
    QStringList trace;
};

// What the window must hold after each event, worked out from the program's rules alone:
// the eleven captions, the output box's text and the counter rows. It shares no code with
// the program; the tests hold the program against it.
//
// An event is played as the sequence of control operations that the handler performs
// (member lookup, caption or text read or set, list clear, add, row read or set), so that a
// test can make the n-th one fail, or change a control just before it, and know exactly what
// the window must show afterwards.
class FormModel {
public:
    using Error = ModelError;
    using State = FormState;

    static const QString &taskStatement();
    // The window right after start-up.
    static State atStart();

    // The handlers, as the runtime delivers their events, played on the state.
    static Outcome load(State &state, const Faults &faults = {});
    static Outcome clickCell(State &state, int index, const Faults &faults = {});
    static Outcome command(State &state, int index, const Faults &faults = {});

    // The same rules stated as plain results, for a row of digits such as "31415926535".
    static QString reportFor(const QString &digits);
    static QStringList countsFor(const QString &digits);
    // The caption that a click makes of a digit caption.
    static QString nextDigit(QChar digit);
};
