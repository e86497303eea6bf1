#pragma once

#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One control as the window must show it.
struct ExpectedControl {
    QString name;
    QString parent; // the object name of the widget it lies in
    QRect rect;     // in the form's client area
    bool visible = true;
    std::optional<QRgb> colour; // none: the platform's colour for the control
    int fontPixels = 0;
    QString text; // at start-up
    QString accessibleName;
};

// What a click at a point of the form reaches, the hidden controls passed over.
struct ExpectedHit {
    enum Target { Background, Title, Frame, Cell, Button, OutputBox, OutputScrollBar };
    Target target;
    int index = -1; // the cell or the button
};

// The window as the tests expect it, at 96 dpi, read from tests/expected_window.json: written
// by hand from the program's description of its window, never from its layout table, so that
// a wrong layout shows as a difference.
struct ExpectedWindow {
    QString name;
    QString title;
    QSize size;
    QRgb colour = 0;
    QString fontFamily;
    int fontPixels = 0;
    std::vector<ExpectedControl> controls; // the form's own children, back to front
    std::vector<ExpectedControl> cells;    // Label2(0) to Label2(10), inside the frame
    int outputScrollBarWidth = 0;
    QStringList focusCycle; // the first has the focus at start-up
    QString header, repeatedFormat, plateau, pairFormat, noPair;

    const ExpectedControl &control(const QString &name) const;
    QRect rect(const QString &name) const { return control(name).rect; }
    QRect cell(int i) const { return cells[size_t(i)].rect; }
    int cellCount() const { return int(cells.size()); }
    QString cellName(int i, int digit) const;
    QString repeated(int digit, int count) const;
    QString pair(int digit) const;
    QStringList hidden() const;
    ExpectedHit hit(QPoint formPoint) const;
};

const ExpectedWindow &expectedWindow();
