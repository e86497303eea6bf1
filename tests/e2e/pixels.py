"""Measures on screenshots: where a colour lies, where the ink of text lies, how sharp it is."""

from xsession import CELLS, CONTROLS, EXPECTED

# The window's colours, as red, green, blue.
FORM_BLUE = tuple(EXPECTED["colour"])
WHITE = tuple(CELLS["colour"])
TITLE_ORANGE = tuple(CONTROLS["Label1(0)"]["colour"])
GREEN = tuple(CONTROLS["Command1(0)"]["colour"])
RED = tuple(CONTROLS["Command1(1)"]["colour"])


def luminance(rgb):
    r, g, b = rgb
    return (299 * r + 587 * g + 114 * b) // 1000


def scaled(rect, scale):
    """A rect of the layout at 96 dpi, in the window's pixels at a scale factor."""
    left, top, width, height = rect
    x0, y0 = round(left * scale), round(top * scale)
    return (x0, y0, round((left + width) * scale) - x0, round((top + height) * scale) - y0)


def inset(rect, by):
    left, top, width, height = rect
    return (left + by, top + by, width - 2 * by, height - 2 * by)


def points(rect):
    left, top, width, height = rect
    for y in range(top, top + height):
        for x in range(left, left + width):
            yield x, y


def bounds(xy):
    """The smallest rect that holds the points, or None when there are none."""
    xy = list(xy)
    if not xy:
        return None
    xs = [x for x, _ in xy]
    ys = [y for _, y in xy]
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def colour_bounds(image, colour, within):
    return bounds(p for p in points(within) if image.pixel(*p) == colour)


def is_ink(rgb):
    """Black text, where it is drawn solid: dark in every channel, unlike a red face."""
    return max(rgb) < 100


def ink_bounds(image, within):
    """Where text is drawn inside a rect."""
    return bounds(p for p in points(within) if is_ink(image.pixel(*p)))


def off_colour(image, colour, within):
    """The pixels of a rect that do not show the colour."""
    return [(p, image.pixel(*p)) for p in points(within) if image.pixel(*p) != colour]


def mean_edge_width(image, within):
    """How many grey pixels, on average, lie between paper and ink along the rows of a rect.

    Text drawn at the screen's own resolution has edges about one pixel wide; text drawn
    small and then enlarged has wider ones, or pairs of equal pixels.
    """
    left, top, width, height = within
    edges = greys = 0
    for y in range(top, top + height):
        run = 0
        for x in range(left, left + width):
            level = luminance(image.pixel(x, y))
            if 40 <= level <= 215:
                run += 1
                continue
            if run or (x > left and abs(level - luminance(image.pixel(x - 1, y))) > 175):
                edges += 1
                greys += run
            run = 0
    return greys / edges if edges else 0.0


def contains(outer, inner, margin=0):
    ol, ot, ow, oh = outer
    il, it, iw, ih = inner
    return (il >= ol + margin and it >= ot + margin and il + iw <= ol + ow - margin
            and it + ih <= ot + oh - margin)
