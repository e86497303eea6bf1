#include "form_builder.h"

#include "click_label.h"
#include "runtime/control.h"

#include <QFont>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <vector>

namespace {

QColor fromBgr(quint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Sizes are fixed in pixels at 96 dots per inch, like the layout, so that text keeps its
// proportion to the controls whatever the screen's font resolution; high-DPI scaling then
// scales both alike.
QFont fontFor(const layout::FontSpec &spec)
{
    static const bool substituted = [] {
        // Liberation Serif has the metrics of Times New Roman, and Cyrillic.
        QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                                  QStringLiteral("Liberation Serif"));
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(QString::fromLatin1(spec.family));
    font.setPixelSize(spec.points * 96 / 72);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::Serif);
    // Liberation Serif holds every character the window shows; without other fonts to fall
    // back on, start-up is spared fontconfig's sorting of all fonts for each script.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void paintBackground(QWidget *widget, QPalette::ColorRole role, quint32 bgr)
{
    if (bgr == layout::kDefaultColour)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, fromBgr(bgr));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QWidget *makeControl(const layout::ControlRow &row, QWidget *parent, QStyle *classic)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.cls) {
    case layout::ControlClass::Label: {
        auto *label = new ClickLabel(text, parent);
        label->setAlignment(row.alignment);
        paintBackground(label, QPalette::Window, row.backColour);
        return label;
    }
    case layout::ControlClass::Frame: {
        auto *frame = new QGroupBox(text, parent);
        if (classic)
            frame->setStyle(classic);
        paintBackground(frame, QPalette::Window, row.backColour);
        return frame;
    }
    case layout::ControlClass::CommandButton: {
        auto *button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        if (classic)
            button->setStyle(classic);
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, fromBgr(row.backColour));
        palette.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(palette);
        return button;
    }
    case layout::ControlClass::TextBox: {
        auto *box = new QPlainTextEdit(parent);
        box->setPlainText(displayText(text));
        box->setReadOnly(true);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setWordWrapMode(QTextOption::WordWrap);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);
        return box;
    }
    case layout::ControlClass::ListBox:
        return new QListWidget(parent);
    }
    Q_UNREACHABLE();
}

} // namespace

QString displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

QString FormBuilder::controlName(const char *name, int index)
{
    return rt::controlName(QString::fromLatin1(name), index);
}

FormBuilder::FormBuilder(QWidget *form, const layout::FormSettings &settings,
                         std::span<const layout::ControlRow> rows)
{
    using layout::kTwipsPerPixel;

    form->setObjectName(QString::fromLatin1(settings.name));
    form->setFixedSize(settings.clientWidth / kTwipsPerPixel,
                       settings.clientHeight / kTwipsPerPixel);
    form->setFont(fontFor(*settings.font));
    paintBackground(form, QPalette::Window, settings.backColour);

    // The platform's own look shades a button's face; the classic style paints it solid in
    // the button's colour, and draws a frame's caption on its border line.
    QStyle *classic = QStyleFactory::create(QStringLiteral("Windows"));
    if (classic)
        classic->setParent(form);

    // The frame comes before the cells in the rows, so their container exists when they do.
    for (const layout::ControlRow &row : rows) {
        QWidget *parent =
            row.container == layout::Container::Frame1 ? control("Frame1").widget : form;
        QWidget *widget = makeControl(row, parent, classic);
        widget->setObjectName(controlName(row.name, row.index));
        widget->setGeometry(row.left / kTwipsPerPixel, row.top / kTwipsPerPixel,
                            row.width / kTwipsPerPixel, row.height / kTwipsPerPixel);
        if (row.font != settings.font)
            widget->setFont(fontFor(*row.font));
        if (!row.visible)
            widget->hide();
        built_.insert(widget->objectName(), {&row, widget});
    }

    std::vector<const Built *> order;
    for (const Built &built : std::as_const(built_))
        order.push_back(&built);

    std::sort(order.begin(), order.end(),
              [](const Built *a, const Built *b) { return a->row->stacking < b->row->stacking; });
    for (const Built *built : order)
        built->widget->raise();

    std::erase_if(order, [](const Built *b) { return b->widget->focusPolicy() == Qt::NoFocus; });
    std::sort(order.begin(), order.end(),
              [](const Built *a, const Built *b) { return a->row->tabIndex < b->row->tabIndex; });
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->widget, order[i]->widget);
}

const FormBuilder::Built &FormBuilder::control(const char *name, int index) const
{
    const auto found = built_.constFind(controlName(name, index));
    Q_ASSERT(found != built_.constEnd());
    return *found;
}
