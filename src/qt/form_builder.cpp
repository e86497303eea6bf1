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

QColor fromBgr(std::uint32_t bgr)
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

Qt::Alignment alignmentOf(layout::Alignment alignment)
{
    return alignment == layout::Alignment::Centre ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop;
}

void paintBackground(QWidget *widget, QPalette::ColorRole role, std::uint32_t bgr)
{
    if (bgr == layout::kDefaultColour)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, fromBgr(bgr));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

bool isArray(const layout::ControlRow &row, const char *array)
{
    return qstrcmp(row.name, array) == 0;
}

// Adds a widget to the handles of its control array, which the rows list in Index order.
template <typename Widget>
void addHandle(std::vector<FormBuilder::Handle<Widget>> &handles, const layout::ControlRow &row,
               Widget *widget)
{
    Q_ASSERT(row.index == int(handles.size()));
    handles.push_back({&row, widget});
}

QWidget *makeControl(const layout::ControlRow &row, QWidget *parent, QStyle *classic,
                     FormBuilder::Controls &controls)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.cls) {
    case layout::ControlClass::Label: {
        // The digit cells are the form's only labels that take clicks; the others are text.
        if (isArray(row, layout::kDigitCellArray)) {
            auto *cell = new ClickLabel(text, parent);
            addHandle(controls.digitCells, row, cell);
            cell->setAlignment(alignmentOf(row.alignment));
            paintBackground(cell, QPalette::Window, row.backColour);
            return cell;
        }
        auto *label = new QLabel(text, parent);
        label->setAlignment(alignmentOf(row.alignment));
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
        if (isArray(row, layout::kCommandArray))
            addHandle(controls.commandButtons, row, button);
        return button;
    }
    case layout::ControlClass::TextBox: {
        // Its text comes from the control it is bound to.
        auto *box = new QPlainTextEdit(parent);
        box->setReadOnly(true);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setWordWrapMode(QTextOption::WordWrap);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);
        if (isArray(row, layout::kTextBoxArray))
            addHandle(controls.textBoxes, row, box);
        return box;
    }
    case layout::ControlClass::ListBox: {
        auto *list = new QListWidget(parent);
        if (isArray(row, layout::kCounterArray))
            addHandle(controls.digitCounters, row, list);
        return list;
    }
    }
    Q_UNREACHABLE();
}

// "Label2(3)", "Frame1": the widgets' object names, as the runtime names the controls.
QString objectNameOf(const layout::ControlRow &row)
{
    return toQString(rt::controlName(rt::fromAscii(row.name), row.index));
}

} // namespace

QString displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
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
    struct Built {
        const layout::ControlRow *row;
        QWidget *widget;
    };
    std::vector<Built> built;
    QWidget *frame = nullptr;
    for (const layout::ControlRow &row : rows) {
        QWidget *parent = row.container == layout::Container::Frame1 ? frame : form;
        Q_ASSERT(parent);
        QWidget *widget = makeControl(row, parent, classic, controls_);
        if (row.cls == layout::ControlClass::Frame)
            frame = widget;
        widget->setObjectName(objectNameOf(row));
        widget->setGeometry(row.left / kTwipsPerPixel, row.top / kTwipsPerPixel,
                            row.width / kTwipsPerPixel, row.height / kTwipsPerPixel);
        if (const QFont font = fonts.forControl(row); font != formFont)
            widget->setFont(font);
        if (!row.visible)
            widget->hide();
        built.push_back({&row, widget});
    }

    std::vector<const Built *> order;
    for (const Built &control : built)
        order.push_back(&control);

    std::stable_sort(order.begin(), order.end(), [](const Built *a, const Built *b) {
        return a->row->stacking < b->row->stacking;
    });
    for (const Built *built : order)
        built->widget->raise();

    std::erase_if(order, [](const Built *b) { return b->widget->focusPolicy() == Qt::NoFocus; });
    std::stable_sort(order.begin(), order.end(), [](const Built *a, const Built *b) {
        return a->row->tabIndex < b->row->tabIndex;
    });
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->widget, order[i]->widget);
}
