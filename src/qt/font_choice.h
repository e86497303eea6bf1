#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// The face that the window draws a family of the layout in: the family itself or a face with
// its metrics, else an installed serif with every character the controls show, else the face
// the machine offers, with other faces filling in the characters it lacks.
class FontChoice {
public:
    // `shown`: every character that the controls in this family show or may show.
    FontChoice(const QString &family, const QString &shown);

    // The chosen face at a size in points, fixed in pixels at 96 dpi. It borrows characters
    // from other faces only when it lacks one of `shown`, what the control shows or may show.
    QFont font(int points, const QString &shown) const;

    // The same for a cell that shows one digit centred in `cell`, of which only the `visible`
    // leftmost columns show: shrunk, when the face's digits are wider than Times New Roman's,
    // until every digit's ink fits inside them, clear of the first column.
    QFont digitFont(int points, QSize cell, int visible) const;

    // Whether the face is the family itself or one with its metrics.
    bool hasFamilyMetrics() const { return metricTwin_; }

private:
    QFont fontAt(int pixels, bool merge) const;

    QString family_; // what the fonts ask for; fontconfig or the substitutions find the face
    bool metricTwin_ = false;
};
