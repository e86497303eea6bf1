#include "form_model.h"
#include "rapidcheck_run.h"
#include "window_driver.h"

#include <QTest>
#include <optional>
#include <ostream>
#include <rapidcheck/state.h>
#include <sstream>

// Random sequences of real input events on the real window, held after every event against
// the model: the captions, the output box's exact text, the counter rows and the focus.
// rapidcheck generates the sequences and shrinks a failing one to the fewest events.
class TestModelRandom : public QObject {
    Q_OBJECT

private slots:
    void randomEventsMatchTheModel();
};

namespace {

long long events = 0;

const ExpectedWindow &kWindow = expectedWindow();
const QString kOutputBox = QStringLiteral("Text1(0)");

struct Model {
    FormModel::State state = FormModel::atStart();
    // Unknown after a click on the output box's scroll bar, until a click sets it again.
    std::optional<QString> focus = kWindow.focusCycle.front();
};

using Command = rc::state::Command<Model, WindowDriver>;

std::ostream &operator<<(std::ostream &os, QPoint p)
{
    return os << '(' << p.x() << ", " << p.y() << ')';
}

// Where a click at the point lands, and what it does, by the layout's geometry.
void applyClick(Model &model, QPoint p)
{
    const ExpectedHit hit = kWindow.hit(p);
    switch (hit.target) {
    case ExpectedHit::Cell:
        FormModel::clickCell(model.state, hit.index);
        break;
    case ExpectedHit::Button:
        FormModel::command(model.state, hit.index);
        model.focus = QStringLiteral("Command1(%1)").arg(hit.index);
        break;
    case ExpectedHit::OutputBox:
        model.focus = kOutputBox;
        break;
    case ExpectedHit::OutputScrollBar:
        model.focus.reset();
        break;
    case ExpectedHit::Background:
    case ExpectedHit::Title:
    case ExpectedHit::Frame:
        break;
    }
}

QString describe(const QStringList &list)
{
    return QLatin1Char('[') + list.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString visible(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\\r\\n"));
}

void compareState(const char *what, const FormModel::State &expected,
                  const FormModel::State &actual)
{
    if (actual.captions != expected.captions)
        RC_FAIL(QStringLiteral("%1 captions %2, expected %3")
                    .arg(what, describe(actual.captions), describe(expected.captions))
                    .toStdString());
    if (actual.text != expected.text)
        RC_FAIL(QStringLiteral("%1 output box \"%2\", expected \"%3\"")
                    .arg(what, visible(actual.text), visible(expected.text))
                    .toStdString());
    if (actual.counters != expected.counters)
        RC_FAIL(QStringLiteral("%1 counters %2, expected %3")
                    .arg(what, describe(actual.counters), describe(expected.counters))
                    .toStdString());
}

// Every event: do it, then hold the whole window against the model.
struct Event : Command {
    void run(const Model &before, WindowDriver &sut) const override
    {
        perform(sut);
        ++events;
        const Model after = nextState(before);
        compareState("controls:", after.state, sut.state());
        compareState("widgets:", after.state, sut.shown());
        RC_ASSERT(sut.reports().empty());
        RC_ASSERT(sut.hiddenStayHidden());
        if (after.focus)
            RC_ASSERT(sut.focusName().toStdString() == after.focus->toStdString());
    }
    virtual void perform(WindowDriver &sut) const = 0;
};

// A click anywhere in the client area: cells, buttons, title, frame, output box, background.
struct ClickAnywhere : Event {
    QPoint p{*rc::gen::inRange(0, kWindow.size.width()),
             *rc::gen::inRange(0, kWindow.size.height())};
    void apply(Model &model) const override { applyClick(model, p); }
    void perform(WindowDriver &sut) const override { sut.clickAt(p); }
    void show(std::ostream &os) const override { os << "click at " << p; }
};

// A click at any pixel of a cell, its overlap strips included.
struct ClickCell : Event {
    int cell = *rc::gen::inRange(0, 11);
    QPoint p =
        kWindow.cell(cell).topLeft() + QPoint(*rc::gen::inRange(0, kWindow.cell(cell).width()),
                                              *rc::gen::inRange(0, kWindow.cell(cell).height()));
    void apply(Model &model) const override { applyClick(model, p); }
    void perform(WindowDriver &sut) const override { sut.clickAt(p); }
    void show(std::ostream &os) const override { os << "click Label2(" << cell << ") at " << p; }
};

// A click on the one-pixel strip shared by Label2(left) and Label2(left + 1).
struct ClickStrip : Event {
    int left = *rc::gen::inRange(0, 10);
    QPoint p{kWindow.cell(left).right(),
             kWindow.cell(left).top() + *rc::gen::inRange(0, kWindow.cell(left).height())};
    void apply(Model &model) const override { applyClick(model, p); }
    void perform(WindowDriver &sut) const override { sut.clickAt(p); }
    void show(std::ostream &os) const override
    {
        os << "click the strip of Label2(" << left << ") and Label2(" << left + 1 << ") at " << p;
    }
};

struct DoubleClickCell : Event {
    int cell = *rc::gen::inRange(0, 11);
    QPoint p = kWindow.cell(cell).center();
    void apply(Model &model) const override
    {
        applyClick(model, p);
        applyClick(model, p);
    }
    void perform(WindowDriver &sut) const override { sut.doubleClickAt(p); }
    void show(std::ostream &os) const override { os << "double click Label2(" << cell << ")"; }
};

template <int Button> struct ClickButton : Event {
    QRect button = kWindow.rect(QStringLiteral("Command1(%1)").arg(Button));
    QPoint p = button.topLeft() +
               QPoint(*rc::gen::inRange(0, button.width()), *rc::gen::inRange(0, button.height()));
    void apply(Model &model) const override { applyClick(model, p); }
    void perform(WindowDriver &sut) const override { sut.clickAt(p); }
    void show(std::ostream &os) const override
    {
        os << "click Command1(" << Button << ") at " << p;
    }
};

// Tab moves the focus through the output box and the two buttons; the rest never take it.
template <bool Back> struct PressTab : Event {
    void apply(Model &model) const override
    {
        const QStringList &cycle = kWindow.focusCycle;
        if (!model.focus)
            return;
        const int at = int(cycle.indexOf(*model.focus));
        RC_ASSERT(at >= 0);
        model.focus = cycle[(at + (Back ? int(cycle.size()) - 1 : 1)) % cycle.size()];
    }
    void perform(WindowDriver &sut) const override
    {
        sut.pressKey(Back ? Qt::Key_Backtab : Qt::Key_Tab);
    }
    void show(std::ostream &os) const override { os << (Back ? "Shift+Tab" : "Tab"); }
};

// Typing into the focused output box changes nothing.
struct TypeIntoOutputBox : Event {
    QString text = [] {
        static const QString alphabet = QStringLiteral("aZ09 .,;:-+ЖщЯ!?\"'");
        const auto picks = *rc::gen::container<std::vector<int>>(
            *rc::gen::inRange(1, 6), rc::gen::inRange(0, int(alphabet.size())));
        QString typed;
        for (int i : picks)
            typed += alphabet[i];
        return typed;
    }();
    void checkPreconditions(const Model &model) const override
    {
        RC_PRE(model.focus == kOutputBox);
    }
    void perform(WindowDriver &sut) const override { sut.typeText(text); }
    void show(std::ostream &os) const override { os << "type \"" << text.toStdString() << '"'; }
};

struct EditKeyInOutputBox : Event {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *name;
    };
    Key key = *rc::gen::elementOf(std::vector<Key>{
        {Qt::Key_Backspace, {}, "Backspace"},
        {Qt::Key_Delete, {}, "Delete"},
        {Qt::Key_Return, {}, "Return"},
        {Qt::Key_Enter, Qt::KeypadModifier, "Enter"},
        {Qt::Key_Space, {}, "Space"},
        {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
        {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
        {Qt::Key_PageUp, {}, "PageUp"},
        {Qt::Key_Down, Qt::ShiftModifier, "Shift+Down"},
    });
    void checkPreconditions(const Model &model) const override
    {
        RC_PRE(model.focus == kOutputBox);
    }
    void perform(WindowDriver &sut) const override { sut.pressKey(key.key, key.modifiers); }
    void show(std::ostream &os) const override { os << "key " << key.name; }
};

// Mostly cell clicks, so that rows of all kinds build up between the rare clears. A check
// costs twenty times a cell click (the output box is laid out and painted anew), so it is
// drawn less often than the cells.
rc::Gen<std::shared_ptr<const Command>> nextEvent(const Model &model)
{
    using rc::state::gen::execOneOfWithArgs;
    auto make = [&](auto exec) { return exec(model); };
    const bool typing = model.focus == kOutputBox;
    return rc::gen::weightedOneOf<std::shared_ptr<const Command>>({
        {30, make(execOneOfWithArgs<ClickCell>())},
        {5, make(execOneOfWithArgs<ClickStrip>())},
        {4, make(execOneOfWithArgs<DoubleClickCell>())},
        {10, make(execOneOfWithArgs<ClickAnywhere>())},
        {3, make(execOneOfWithArgs<ClickButton<0>>())},
        {1, make(execOneOfWithArgs<ClickButton<1>>())},
        {4, make(execOneOfWithArgs<PressTab<false>>())},
        {1, make(execOneOfWithArgs<PressTab<true>>())},
        {typing ? 3u : 0u, make(execOneOfWithArgs<TypeIntoOutputBox>())},
        {typing ? 3u : 0u, make(execOneOfWithArgs<EditKeyInOutputBox>())},
    });
}

} // namespace

void TestModelRandom::randomEventsMatchTheModel()
{
    events = 0;
    const bool passed =
        checkSeeded("random events on the real window match the model", 20240611, 270, 400, [] {
            WindowDriver sut;
            rc::state::check(Model{}, sut, nextEvent);
        });
    qInfo("%lld events", events);
    QVERIFY(passed);
}

QTEST_MAIN(TestModelRandom)
#include "tst_model_random.moc"
