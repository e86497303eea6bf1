#pragma once

#include <QImage>

// The program's icon: a hamburger, 32 x 32 pixels, 8 bits per pixel with a palette of 256
// colours. Palette entry 0 is transparent black; every other pixel is opaque.
QImage drawHamburger();

// The same picture enlarged by a whole factor, every pixel becoming a square of pixels.
QImage enlarge(const QImage &picture, int factor);
