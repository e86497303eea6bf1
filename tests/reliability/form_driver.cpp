/*
 * Drives the real form with synthetic mouse and key events and reads the result back in two ways.
 * The constructor builds the window, collects its error reports, looks up the widgets and waits
 * until the window is active, because keys go to whichever widget has the focus. Clicks are aimed
 * by the fixed rectangles of the geometry namespace. state() reads the runtime objects and shown()
 * the widgets, so a test can compare the two; setState() writes through the runtime objects.
 */
#include "form_driver.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

namespace {

constexpr int kCells = 11;

// Expects bare LF line ends, as toPlainText() gives them; a text that already had CR LF would come
// out with a doubled CR.
QString withCrLf(QString text)
{
    return text.replace(u'\n', QLatin1String("\r\n"));
}

} // namespace

FormDriver::FormDriver()
    : form_(std::make_unique<MainWindow>()),
      faults_(std::make_unique<OperationFaults>(form_->runtime()))
{
    // The callback keeps this pointer, so the driver must stay at one address; the deleted copy
    // operations ensure that.
    form_->runtime().setReporter(
        [this](const rt::RuntimeError &error) { reports_.push_back(error); });
    outputBox_ = form_->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    counterList_ = form_->findChild<QListWidget *>(QStringLiteral("List1(0)"));
    Q_ASSERT(outputBox_ && counterList_);
    // The position in cells_ is the index of Label2, which shown() relies on.
    for (int i = 0; i < kCells; ++i)
        cells_.push_back(form_->findChild<QLabel *>(QStringLiteral("Label2(%1)").arg(i)));
    form_->show();
    if (!QTest::qWaitForWindowActive(form_.get()))
        qFatal("the main window did not become active");
}

// Members are destroyed in reverse order of declaration, so faults_ goes before the form whose
// runtime it was given.
FormDriver::~FormDriver() = default;

void FormDriver::clickAt(QPoint formPoint) const
{
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, formPoint);
}

void FormDriver::doubleClickAt(QPoint formPoint) const
{
    QTest::mouseDClick(form_->windowHandle(), Qt::LeftButton, {}, formPoint);
}

void FormDriver::clickCell(int i) const
{
    // Cell 0 covers x 112 to 136 and y 64 to 120, so its click lands at (124, 92), clear of the
    // column it shares with cell 1.
    clickAt(geometry::cell(i).center());
}

void FormDriver::clickButton(int i) const
{
    clickAt(geometry::kButtons[i].center());
}

void FormDriver::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : form_.get(), key, modifiers);
}

void FormDriver::typeText(const QString &text) const
{
    // The target is picked once, so the whole text goes to one widget even if a key moves the
    // focus.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = form_.get();
    // QTest knows the keys of ASCII characters only; other letters come as their text.
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, char(c.unicode()));
            continue;
        }
        // For example, 'ж' U+0436 is sent with the key code of 'Ж', 0x0416, and the text "ж".
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, target, key, QString(c), {});
        QTest::sendKeyEvent(QTest::Release, target, key, QString(c), {});
    }
}

FormModel::State FormDriver::state() const
{
    FormModel::State state;
    for (int i = 0; i < kCells; ++i)
        state.captions << QString::fromStdU16String(form_->digitCells().member(i).Caption());
    state.text = QString::fromStdU16String(form_->textBoxes().member(0).Text());
    const rt::ListBox &list = form_->digitCounters().member(0);
    for (int k = 0; k < list.ListCount(); ++k)
        state.counters << QString::fromStdU16String(list.List(qint16(k)));
    return state;
}

FormModel::State FormDriver::shown() const
{
    FormModel::State state;
    for (int i = 0; i < kCells; ++i)
        state.captions << cells_[i]->text();
    state.text = withCrLf(outputBox_->toPlainText());
    for (int k = 0; k < counterList_->count(); ++k)
        state.counters << counterList_->item(k)->text();
    return state;
}

QString FormDriver::focusName() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

bool FormDriver::hiddenStayHidden() const
{
    return !counterList_->isVisible() &&
           !form_->findChild<QWidget *>(QStringLiteral("Text1(1)"))->isVisible();
}

void FormDriver::setState(const FormModel::State &state) const
{
    // The state must bring a caption for each of the 11 cells; the list is emptied below because
    // AddItem appends.
    for (int i = 0; i < kCells; ++i)
        form_->digitCells().member(i).setCaption(state.captions[i].toStdU16String());
    form_->textBoxes().member(0).setText(state.text.toStdU16String());
    rt::ListBox &list = form_->digitCounters().member(0);
    list.Clear();
    for (const QString &row : state.counters)
        list.AddItem(row.toStdU16String());
    form_->runtime().flush();
}

namespace geometry {

Hit hit(QPoint p)
{
    // Front to back: the frame and its cells, the buttons, the output box, the title.
    if (kFrame.contains(p)) {
        // Neighbours share a column and the later cell wins it: x = 136 lies in cells 0 and 1 and
        // counts as cell 1.
        for (int i = kCells - 1; i >= 0; --i)
            if (cell(i).contains(p))
                return {Target::Cell, i};
        return {Target::Frame};
    }
    for (int i = 1; i >= 0; --i)
        if (kButtons[i].contains(p))
            return {Target::Button, i};
    // The box ends at x = 480, so 457 to 480, the last 24 columns, count as the scroll bar.
    if (kOutputBox.contains(p))
        return {p.x() > kOutputBox.right() - kScrollBarWidth ? Target::OutputScrollBar
                                                             : Target::OutputBox};
    if (kTitle.contains(p))
        return {Target::Title};
    return {Target::Background};
}

} // namespace geometry
