#pragma once

#include <QByteArray>
#include <QImage>

// A Windows icon file holding one 8-bit paletted image and its transparency mask. Pixels
// whose palette entry has alpha 0 become transparent in the mask.
QByteArray icoFile(const QImage &indexed);
