#include "form_builder.h"

#include "click_label.h"
#include "font_choice.h"
#include "qt_text.h"
#include "runtime/control.h"

#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <map>
#include <vector>

namespace {

QColor fromBgr(quint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Texts the program writes into its boxes at run time (the report, the counters): Bulgarian
// words, digits and punctuation.
const QString kWrittenText = QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ"
                                            "абвгдежзийклмнопрстуфхцчшщъьюя"
                                            "0123456789 .,:;!?-");

bool isDigitCell(const layout::ControlRow &row)
{
    return row.font == &layout::kDigitFont;
}

// Every character a control shows or may show.
QString shownBy(const layout::ControlRow &row)
{
    if (isDigitCell(row))
        return QStringLiteral("0123456789");
    QString shown = displayText(QString::fromUtf8(row.text));
    if (row.cls == layout::ControlClass::TextBox || row.cls == layout::ControlClass::ListBox)
        shown += kWrittenText;
    return shown;
}

// How many of a control's columns show, in twips: a later sibling in front of it that starts
// inside it hides the rest.
int visibleWidth(const layout::ControlRow &row, std::span<const layout::ControlRow> rows)
{
    int visible = row.width;
    for (const layout::ControlRow &other : rows) {
        if (other.container == row.container && other.visible && other.stacking > row.stacking &&
            other.left > row.left && other.left < row.left + visible &&
            other.top < row.top + row.height && other.top + other.height > row.top)
            visible = other.left - row.left;
    }
    return visible;
}

// The faces of the layout's families, each chosen once for all that its controls show.
// Sizes are fixed in pixels at 96 dots per inch, like the layout, so that text keeps its
// proportion to the controls whatever the screen's font resolution; high-DPI scaling then
// scales both alike.
class Fonts {
public:
    Fonts(const layout::FormSettings &settings, std::span<const layout::ControlRow> rows)
    {
        QHash<QString, QString> shown;
        for (const layout::ControlRow &row : rows)
            shown[QString::fromLatin1(row.font->family)] += shownBy(row);
        shown[QString::fromLatin1(settings.font->family)];
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            choices_.emplace(it.key(), FontChoice(it.key(), it.value()));

        // One font for every digit cell, fitted to the narrowest part of one that shows.
        QSize cell;
        int visible = 0;
        for (const layout::ControlRow &row : rows) {
            if (!isDigitCell(row))
                continue;
            cell = QSize(row.width, row.height) / layout::kTwipsPerPixel;
            const int shows = visibleWidth(row, rows) / layout::kTwipsPerPixel;
            visible = visible ? std::min(visible, shows) : shows;
        }
        if (visible)
            digitFont_ =
                choice(layout::kDigitFont).digitFont(layout::kDigitFont.points, cell, visible);
    }

    // The font of the form, which its controls take unless they need one of their own.
    QFont forForm(const layout::FontSpec &spec) const { return choice(spec).font(spec.points, {}); }

    QFont forControl(const layout::ControlRow &row) const
    {
        if (isDigitCell(row))
            return digitFont_;
        return choice(*row.font).font(row.font->points, shownBy(row));
    }

private:
    const FontChoice &choice(const layout::FontSpec &spec) const
    {
        return choices_.at(QString::fromLatin1(spec.family));
    }

    std::map<QString, FontChoice> choices_;
    QFont digitFont_;
};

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
        // The digit cells are the form's only labels that take clicks; the others are text.
        QLabel *label = qstrcmp(row.name, "Label2") == 0 ? new ClickLabel(text, parent)
                                                         : new QLabel(text, parent);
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
    return toQString(rt::controlName(fromQString(QString::fromLatin1(name)), index));
}

FormBuilder::FormBuilder(QWidget *form, const layout::FormSettings &settings,
                         std::span<const layout::ControlRow> rows)
{
    using layout::kTwipsPerPixel;

    form->setObjectName(QString::fromLatin1(settings.name));
    form->setFixedSize(settings.clientWidth / kTwipsPerPixel,
                       settings.clientHeight / kTwipsPerPixel);
    const Fonts fonts(settings, rows);
    const QFont formFont = fonts.forForm(*settings.font);
    form->setFont(formFont);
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
        if (const QFont font = fonts.forControl(row); font != formFont)
            widget->setFont(font);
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
