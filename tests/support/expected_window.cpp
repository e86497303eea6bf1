/*
 * Builds one ExpectedWindow from a JSON file and answers the tests' questions from it. load() runs
 * on the first call of expectedWindow(), and later calls share its result by reference. The
 * lookups by name, the texts filled in from patterns and the hit test read that value and change
 * nothing. A file that can't be read or parsed, an unknown control name or a click on a control
 * with no rule ends the program through qFatal, so a broken description can't pass for a failed
 * comparison.
 */
#include "expected_window.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QRect rectOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return {a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()};
}

// An absent colour stays apart from black: a missing key gives no value, while [0, 0, 0] gives a
// colour that is compared.
std::optional<QRgb> colourOf(const QJsonValue &value)
{
    if (value.isUndefined())
        return std::nullopt;
    const QJsonArray a = value.toArray();
    return qRgb(a[0].toInt(), a[1].toInt(), a[2].toInt());
}

// The values stand in the order of ExpectedControl's members, so a new member there needs its
// place here. A control without its own parent, visibility or font size gets the form's name, true
// and the window's font size.
ExpectedControl controlOf(const QJsonObject &o, const QString &parent, int fontPixels)
{
    return {o[QLatin1String("name")].toString(),  o[QLatin1String("parent")].toString(parent),
            rectOf(o[QLatin1String("rect")]),     o[QLatin1String("visible")].toBool(true),
            colourOf(o[QLatin1String("colour")]), o[QLatin1String("fontPixels")].toInt(fontPixels),
            o[QLatin1String("text")].toString(),  o[QLatin1String("accessibleName")].toString()};
}

ExpectedWindow load()
{
    QFile file(QStringLiteral(SORAVIN_EXPECTED_WINDOW));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", SORAVIN_EXPECTED_WINDOW);
    QJsonParseError error;
    // After a parse error the object is merely empty, so the error can be checked afterwards.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("%s: %s", SORAVIN_EXPECTED_WINDOW, qPrintable(error.errorString()));

    ExpectedWindow w;
    w.name = root[QLatin1String("name")].toString();
    w.title = root[QLatin1String("title")].toString();
    const QJsonArray size = root[QLatin1String("size")].toArray();
    w.size = {size[0].toInt(), size[1].toInt()};
    w.colour = *colourOf(root[QLatin1String("colour")]);
    const QJsonObject font = root[QLatin1String("font")].toObject();
    w.fontFamily = font[QLatin1String("family")].toString();
    w.fontPixels = font[QLatin1String("pixels")].toInt();
    for (const QJsonValue &control : root[QLatin1String("controls")].toArray()) {
        w.controls.push_back(controlOf(control.toObject(), w.name, w.fontPixels));
        // A missing width reads as 0, so controls without a scroll bar leave the width already
        // found alone.
        if (const int width = control[QLatin1String("scrollBarWidth")].toInt())
            w.outputScrollBarWidth = width;
    }

    // The cells by their rule: the first one's rect, moved right by a step for each next.
    const QJsonObject cells = root[QLatin1String("cells")].toObject();
    ExpectedControl first = controlOf(cells, w.name, w.fontPixels);
    first.rect = rectOf(cells[QLatin1String("first")]);
    const int step = cells[QLatin1String("step")].toInt();
    for (int i = 0; i < cells[QLatin1String("count")].toInt(); ++i) {
        // Each cell starts from a fresh copy of the first, so the shift is the whole distance from
        // it: Label2(3) lies three steps to the right.
        ExpectedControl cell = first;
        cell.name = QStringLiteral("%1(%2)").arg(first.name).arg(i);
        cell.rect.translate(step * i, 0);
        w.cells.push_back(cell);
    }

    for (const QJsonValue &name : root[QLatin1String("focusCycle")].toArray())
        w.focusCycle << name.toString();
    const QJsonObject report = root[QLatin1String("report")].toObject();
    w.header = report[QLatin1String("header")].toString();
    w.repeatedFormat = report[QLatin1String("repeated")].toString();
    w.plateau = report[QLatin1String("plateau")].toString();
    w.pairFormat = report[QLatin1String("pair")].toString();
    w.noPair = report[QLatin1String("noPair")].toString();
    return w;
}

// Works on its own copy, so the stored pattern can be filled again. With field "digit" and value
// 7, "{digit}" becomes "7"; other fields stay for the next call.
QString filled(QString format, const QString &field, int value)
{
    return format.replace(QLatin1Char('{') + field + QLatin1Char('}'), QString::number(value));
}

} // namespace

const ExpectedWindow &expectedWindow()
{
    // Tests bind namespace-scope references to this window, and a local static is built on first
    // use, whatever order those are initialised in.
    static const ExpectedWindow window = load();
    return window;
}

const ExpectedControl &ExpectedWindow::control(const QString &name) const
{
    for (const auto *list : {&controls, &cells})
        for (const ExpectedControl &c : *list)
            if (c.name == name)
                return c;
    qFatal("no control %s in %s", qPrintable(name), SORAVIN_EXPECTED_WINDOW);
}

// Cells count from 0 but places from 1, so cell 6 is read as place 7. The first cell's pattern
// serves all, as the others are copies of it.
QString ExpectedWindow::cellName(int i, int digit) const
{
    return filled(filled(cells.front().accessibleName, QStringLiteral("place"), i + 1),
                  QStringLiteral("digit"), digit);
}

QString ExpectedWindow::repeated(int digit, int count) const
{
    return filled(filled(repeatedFormat, QStringLiteral("digit"), digit), QStringLiteral("count"),
                  count);
}

QString ExpectedWindow::pair(int digit) const
{
    return filled(pairFormat, QStringLiteral("digit"), digit);
}

QStringList ExpectedWindow::hidden() const
{
    QStringList names;
    for (const ExpectedControl &c : controls)
        if (!c.visible)
            names << c.name;
    return names;
}

// The reversed walk meets the frontmost control first, and the first visible one holding the point
// decides. Cells are tried only inside the frame that is their parent.
ExpectedHit ExpectedWindow::hit(QPoint p) const
{
    // Front to back through the visible controls; the cells lie in front of their frame, and
    // of two neighbours the right-hand one in front.
    for (auto c = controls.rbegin(); c != controls.rend(); ++c) {
        if (!c->visible || !c->rect.contains(p))
            continue;
        if (c->name == cells.front().parent) {
            // Counting down gives a pixel shared by Label2(3) and Label2(4) to index 4.
            for (int i = cellCount() - 1; i >= 0; --i)
                if (cell(i).contains(p))
                    return {ExpectedHit::Cell, i};
            return {ExpectedHit::Frame};
        }
        // The prefix is nine characters long, so the character at position 9 is the index, which
        // must be a single digit.
        if (c->name.startsWith(QLatin1String("Command1(")))
            return {ExpectedHit::Button, c->name.mid(9, 1).toInt()};
        // right() is the last column inside the rect. For a box from x = 0, 100 wide, with a bar
        // of 10, right() is 99 and the bar takes x = 90 to 99, exactly ten columns.
        if (c->name == QLatin1String("Text1(0)"))
            return {p.x() > c->rect.right() - outputScrollBarWidth ? ExpectedHit::OutputScrollBar
                                                                   : ExpectedHit::OutputBox};
        if (c->name == QLatin1String("Label1(0)"))
            return {ExpectedHit::Title};
        qFatal("a click on %s is not foreseen", qPrintable(c->name));
    }
    return {ExpectedHit::Background};
}
