#include "main_form.h"

#include "app_info.h"
#include "cell_accessible.h"
#include "click_label.h"
#include "error_dialog.h"
#include "form_accessible.h"
#include "form_builder.h"
#include "layout.h"
#include "qt_text.h"
#include "runtime/conversions.h"
#include "text_box_accessible.h"
#include "window_placement.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResource>

namespace {

constexpr int kDigitCells = 11;
constexpr int kTextBoxes = 2;
constexpr int kCommands = 2;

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

} // namespace

MainForm::MainForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Label2(runtime_, u"Label2", kDigitCells), Text1(runtime_, u"Text1", kTextBoxes),
      List1(runtime_, u"List1", 1), checks_(Label2, Text1, List1)
{
    // Before anything of the window is announced: an interface, once made, stays.
    QAccessible::installFactory(&FormAccessible::create);
    QAccessible::installFactory(&CellAccessible::create);
    QAccessible::installFactory(&TextBoxAccessible::create);
    setWindowTitle(QStringLiteral(SORAVIN_PUBLISHER_URL " " SORAVIN_NAME));
    setWindowIcon(programIcon());
    const FormBuilder form(this, layout::kForm, layout::controls());

    for (int i = 0; i < kDigitCells; ++i) {
        const FormBuilder::Built &built = form.control("Label2", i);
        auto *cell = static_cast<ClickLabel *>(built.widget);
        Label2.member(i).bind(
            [cell](const rt::Text &caption) { cell->setCaption(toQString(caption)); },
            fromQString(QString::fromUtf8(built.row->text)));
        connect(cell, &ClickLabel::clicked, this,
                [this, i] { runtime_.dispatch([&] { Label2_Click(qint16(i)); }); });
        cell->setAccessibleName(QStringLiteral("Клетка %1").arg(i + 1));
    }
    form.control("Text1", 0).widget->setAccessibleName(QStringLiteral("Резултат"));
    for (int i = 0; i < kTextBoxes; ++i) {
        const FormBuilder::Built &built = form.control("Text1", i);
        auto *box = static_cast<QPlainTextEdit *>(built.widget);
        Text1.member(i).bind(
            [box](const rt::Text &text) { box->setPlainText(displayText(toQString(text))); },
            fromQString(QString::fromUtf8(built.row->text)));
    }
    auto *counters = static_cast<QListWidget *>(form.control("List1", 0).widget);
    List1.member(0).bind([counters](const std::vector<rt::Text> &rows) {
        counters->clear();
        counters->addItems(toQStringList(rows));
    });
    for (int i = 0; i < kCommands; ++i) {
        auto *button = static_cast<QPushButton *>(form.control("Command1", i).widget);
        connect(button, &QPushButton::clicked, this,
                [this, i] { runtime_.dispatch([&] { Command1_Click(qint16(i)); }); });
    }

    runtime_.setReporter([this](const rt::RuntimeError &error) { showErrorDialog(this, error); });

    form.control("Text1", 0).widget->setFocus();
    new WindowPlacement(this);

    runtime_.dispatch([this] { Form_Load(); });
}

void MainForm::ResetDigits()
{
    for (qint16 k = 0; k < kDigitCells; ++k)
        Label2.Item(k).setCaption(rt::toText(0));
}

void MainForm::Form_Load()
{
    ResetDigits();
}

void MainForm::Label2_Click(qint16 Index)
{
    rt::Label &cell = Label2.Item(Index);
    const qint16 digit = rt::toInteger(rt::numericValue(cell.Caption()));
    // The remainder truncates toward zero, as 16-bit integer division does.
    const qint16 next = qint16(rt::add(digit, 1) % 10);
    cell.setCaption(rt::toText(next));
}

void MainForm::Command1_Click(qint16 Index)
{
    switch (Index) {
    case 0:
        checks_.CheckDirichlet();
        break;
    case 1:
        ResetDigits();
        Text1.Item(0).setText(rt::Text());
        break;
    default:
        break;
    }
}
