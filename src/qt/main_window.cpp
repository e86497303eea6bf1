#include "main_window.h"

#include "app_info.h"
#include "cell_accessible.h"
#include "click_label.h"
#include "error_dialog.h"
#include "form_accessible.h"
#include "form_builder.h"
#include "layout.h"
#include "qt_text.h"
#include "text_box_accessible.h"
#include "window_placement.h"

#include <QAccessible>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResource>

namespace {

// The icon's pixels are embedded raw, 32-bit ARGB, so that no image reader is loaded for it.
QIcon programIcon()
{
    constexpr int kSize = 32;
    const QByteArray pixels =
        QResource(QStringLiteral(":/icons/soravin-%1.argb").arg(kSize)).uncompressedData();
    if (pixels.size() != kSize * kSize * 4)
        return {};
    const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), kSize, kSize,
                       QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(image));
}

// Shows a text box's text in its widget. The widget lays its text out for its width, which
// before the window is shown is not yet its own: it is given its text when it is first shown,
// so the task statement is laid out once; the hidden quote box's widget is never given it.
class TextBoxView : public QObject {
public:
    TextBoxView(QPlainTextEdit *box, rt::Text text)
        : QObject(box), box_(box), text_(std::move(text))
    {
        box->installEventFilter(this);
    }

    void show(const rt::Text &text)
    {
        text_ = text;
        if (shown_)
            box_->setPlainText(displayText(toQString(text_)));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == box_ && event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            box_->removeEventFilter(this);
            box_->setPlainText(displayText(toQString(text_)));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPlainTextEdit *box_;
    rt::Text text_;
    bool shown_ = false;
};

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // Before anything of the window is announced: an interface, once made, stays.
    QAccessible::installFactory(&FormAccessible::create);
    QAccessible::installFactory(&CellAccessible::create);
    QAccessible::installFactory(&TextBoxAccessible::create);
    setWindowTitle(QStringLiteral(SORAVIN_PUBLISHER_URL " " SORAVIN_NAME));
    setWindowIcon(programIcon());
    const FormBuilder builder(this, layout::kForm, layout::controls());
    const FormBuilder::Controls &controls = builder.controls();

    // Each control of the form shows its state in its widget, and each widget's click is an
    // event of the form.
    for (int i = 0; i < MainForm::kDigitCells; ++i) {
        const auto [row, cell] = controls.digitCells.at(i);
        form_.digitCells().member(i).bind(
            [cell](const rt::Text &caption) { cell->setCaption(toQString(caption)); },
            fromQString(QString::fromUtf8(row->text)));
        connect(cell, &ClickLabel::clicked, this,
                [this, i] { form_.clickDigitCell(std::int16_t(i)); });
        cell->setAccessibleName(QStringLiteral("Клетка %1").arg(i + 1));
    }
    for (int i = 0; i < MainForm::kTextBoxes; ++i) {
        const auto [row, box] = controls.textBoxes.at(i);
        const rt::Text initial = fromQString(QString::fromUtf8(row->text));
        auto *view = new TextBoxView(box, initial);
        form_.textBoxes().member(i).bind([view](const rt::Text &text) { view->show(text); },
                                         initial);
    }
    QPlainTextEdit *outputBox = controls.textBoxes.at(0).widget;
    outputBox->setAccessibleName(QStringLiteral("Резултат"));
    QListWidget *counters = controls.digitCounters.at(0).widget;
    form_.digitCounters().member(0).bind([counters](const std::vector<rt::Text> &rows) {
        counters->clear();
        counters->addItems(toQStringList(rows));
    });
    for (int i = 0; i < MainForm::kCommands; ++i) {
        connect(controls.commandButtons.at(i).widget, &QPushButton::clicked, this,
                [this, i] { form_.clickCommand(std::int16_t(i)); });
    }

    form_.runtime().setReporter(
        [this](const rt::RuntimeError &error) { showErrorDialog(this, error); });

    outputBox->setFocus();
    new WindowPlacement(this);

    form_.load();
}
