/*
 * Shows the real window, turns test steps into mouse and key events, and reads the outcome back.
 * state() reads the runtime objects and shown() the widgets, both into a FormState, so either can
 * be held against the same expected value. Clicks on cells and buttons aim at the expected places,
 * not at the widgets' own geometry, so a misplaced control is missed. setState() goes round the
 * events and writes to the controls directly.
 */
#include "window_driver.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

// Expects bare LF line ends; a CR LF passed in would come out as CR CR LF.
QString withCrLf(QString text)
{
    return text.replace(u'\n', QLatin1String("\r\n"));
}

// The search goes through all descendants, so cells inside the frame are found too. A widget of
// the right name but another type counts as missing.
template <typename Widget> Widget *find(const MainWindow &form, const QString &name)
{
    auto *found = form.findChild<Widget *>(name);
    if (!found)
        qFatal("the window has no %s", qPrintable(name));
    return found;
}

} // namespace

// The window must be built first, because the faults attach to its form's runtime. The reporter
// keeps a pointer to this driver, which is why the driver can't be copied.
WindowDriver::WindowDriver()
    : window_(std::make_unique<MainWindow>()),
      faults_(std::make_unique<OperationFaults>(form().runtime()))
{
    form().runtime().setReporter(
        [this](const rt::RuntimeError &error) { reports_.push_back(error); });
    window_->show();
    // Without an active window there is no focus widget, and typed keys would miss the control
    // meant to get them.
    if (!QTest::qWaitForWindowActive(window_.get()))
        qFatal("the main window did not become active");
}

// Members are destroyed in reverse order, so the faults detach from the runtime while the window
// still exists.
WindowDriver::~WindowDriver() = default;

QWidget *WindowDriver::widget(const QString &name) const
{
    return find<QWidget>(*window_, name);
}

QLabel *WindowDriver::cell(int i) const
{
    return find<QLabel>(*window_, expected().cells[size_t(i)].name);
}

QPushButton *WindowDriver::button(int i) const
{
    return find<QPushButton>(*window_, QStringLiteral("Command1(%1)").arg(i));
}

QPlainTextEdit *WindowDriver::outputBox() const
{
    return find<QPlainTextEdit>(*window_, QStringLiteral("Text1(0)"));
}

QListWidget *WindowDriver::counterList() const
{
    return find<QListWidget>(*window_, QStringLiteral("List1(0)"));
}

void WindowDriver::clickAt(QPoint formPoint) const
{
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, formPoint);
}

// Goes through the window as well, so a widget covered by another at that point doesn't get the
// click.
void WindowDriver::clickAt(const QWidget *target, QPoint point) const
{
    clickAt(target->mapTo(window_.get(), point));
}

void WindowDriver::doubleClickAt(QPoint formPoint) const
{
    QTest::mouseDClick(window_->windowHandle(), Qt::LeftButton, {}, formPoint);
}

// The centre keeps clear of the strips where neighbouring cells overlap.
void WindowDriver::clickCell(int i, int times) const
{
    for (int n = 0; n < times; ++n)
        clickAt(expected().cell(i).center());
}

void WindowDriver::clickButton(int i) const
{
    clickAt(expected().rect(QStringLiteral("Command1(%1)").arg(i)).center());
}

// A 0 means no click: "102" clicks cell 0 once, skips cell 1 and clicks cell 2 twice.
void WindowDriver::enterRow(const QString &digits) const
{
    for (int i = 0; i < digits.size(); ++i)
        clickCell(i, digits[i].digitValue());
}

void WindowDriver::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window_.get(), key, modifiers);
}

void WindowDriver::typeText(const QString &text) const
{
    // The target is fixed before the loop, so the whole text goes to one widget even if a key
    // moves the focus.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = window_.get();
    // QTest knows the keys of ASCII characters only; other letters come as their text.
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, char(c.unicode()));
            continue;
        }
        // The key code is that of the capital while the text keeps its case: ж (U+0436) is sent as
        // key 0x0416 with the text "ж".
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, target, key, QString(c), {});
        QTest::sendKeyEvent(QTest::Release, target, key, QString(c), {});
    }
}

FormState WindowDriver::state() const
{
    FormState state;
    for (int i = 0; i < expected().cellCount(); ++i)
        state.captions << QString::fromStdU16String(form().digitCells().member(i).Caption());
    state.text = outputText();
    const rt::ListBox &list = form().digitCounters().member(0);
    for (int k = 0; k < list.ListCount(); ++k)
        state.counters << QString::fromStdU16String(list.List(qint16(k)));
    return state;
}

QString WindowDriver::outputText() const
{
    return QString::fromStdU16String(form().textBoxes().member(0).Text());
}

// Fills the fields in the same order as state(). The counter list can be read although it is
// hidden, since its items exist without being shown.
FormState WindowDriver::shown() const
{
    FormState state;
    for (int i = 0; i < expected().cellCount(); ++i)
        state.captions << cell(i)->text();
    state.text = withCrLf(outputBox()->toPlainText());
    const QListWidget *list = counterList();
    for (int k = 0; k < list->count(); ++k)
        state.counters << list->item(k)->text();
    return state;
}

QString WindowDriver::focusName() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// isVisible() is also false for children of a window not shown, so the answer means something only
// because the constructor shows it.
bool WindowDriver::hiddenStayHidden() const
{
    for (const QString &name : expected().hidden())
        if (widget(name)->isVisible())
            return false;
    return true;
}

// Needs a caption for every cell. Outside an event OperationFaults neither counts nor fails these
// writes. The list is cleared first so that the rows replace the old ones, and the flush comes
// last to cover every write.
void WindowDriver::setState(const FormState &state) const
{
    for (int i = 0; i < expected().cellCount(); ++i)
        form().digitCells().member(i).setCaption(state.captions[i].toStdU16String());
    form().textBoxes().member(0).setText(state.text.toStdU16String());
    rt::ListBox &list = form().digitCounters().member(0);
    list.Clear();
    for (const QString &row : state.counters)
        list.AddItem(row.toStdU16String());
    form().runtime().flush();
}

// The last line gets its CR LF too: "a" and "b" give "a\r\nb\r\n", and an empty list gives an
// empty text.
QString crlfLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString withLf(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
