"""Measures on screenshots: where a colour lies, where the ink of text lies, how sharp it is."""

from xsession import CELL_HEIGHT, CELL_TOP, CELLS, CONTROLS, EXPECTED, FORM_SIZE, RECTS, cell_rect

# The window's colours, as red, green, blue.
FORM_BLUE = tuple(EXPECTED["colour"])
WHITE = tuple(CELLS["colour"])
TITLE_ORANGE = tuple(CONTROLS["Label1(0)"]["colour"])
GREEN = tuple(CONTROLS["Command1(0)"]["colour"])
RED = tuple(CONTROLS["Command1(1)"]["colour"])


def right(rect):
    return rect[0] + rect[2]


def bottom(rect):
    return rect[1] + rect[3]


TITLE, FRAME = RECTS["Label1(0)"], RECTS["Frame1"]
CHECK, CLEAR, OUTPUT = RECTS["Command1(0)"], RECTS["Command1(1)"], RECTS["Text1(0)"]
CELLS_RIGHT = right(cell_rect(10))
CELLS_MIDDLE = CELL_TOP + CELL_HEIGHT // 2
BUTTONS_MIDDLE = CHECK[1] + CHECK[3] // 2

# Points that show a control's own colour, clear of its text, border and focus frame, in
# client pixels at 96 dpi: the same on every window of the program.
SAMPLES = [
    ("form, top left corner", (3, 3), FORM_BLUE),
    ("form, between the buttons", ((right(CHECK) + CLEAR[0]) // 2, BUTTONS_MIDDLE), FORM_BLUE),
    ("form, between buttons and output box", (250, OUTPUT[1] - 6), FORM_BLUE),
    ("form, right of the output box", (FORM_SIZE[0] - 7, OUTPUT[1] + 124), FORM_BLUE),
    ("frame, left of the cells", (FRAME[0] + 8, CELLS_MIDDLE), FORM_BLUE),
    ("frame, right of the cells", (CELLS_RIGHT + 3, CELLS_MIDDLE), FORM_BLUE),
    ("frame, below the cells", (FRAME[0] + FRAME[2] // 2, CELL_TOP + CELL_HEIGHT + 3), FORM_BLUE),
    ("title label, left end", (TITLE[0] + 3, TITLE[1] + 3), TITLE_ORANGE),
    ("title label, right end", (right(TITLE) - 4, bottom(TITLE) - 4), TITLE_ORANGE),
    ("check button, left of its caption", (CHECK[0] + 12, BUTTONS_MIDDLE), GREEN),
    ("check button, right of its caption", (right(CHECK) - 13, BUTTONS_MIDDLE), GREEN),
    ("clear button, left of its caption", (CLEAR[0] + 12, BUTTONS_MIDDLE), RED),
    ("clear button, right of its caption", (right(CLEAR) - 13, BUTTONS_MIDDLE), RED),
    ("form, left of the output box", (4, 180), FORM_BLUE),
    ("frame, left of the first cell", (FRAME[0] + 6, CELL_TOP + 30), FORM_BLUE),
    ("title label, left of its caption", (TITLE[0] + 4, 12), TITLE_ORANGE),
    ("check button, top left inside its edge", (CHECK[0] + 6, CHECK[1] + 6), GREEN),
    ("clear button, top left inside its edge", (CLEAR[0] + 6, CLEAR[1] + 6), RED),
    ("output box, near its bottom", (OUTPUT[0] + 200, OUTPUT[1] + 172), WHITE),
] + [
    (f"digit cell {i}, {where}", (left + dx, top + dy), WHITE)
    for i in range(11)
    for (left, top, _, _) in [cell_rect(i)]
    for where, dx, dy in [("top left", 1, 1), ("inside the top left", 3, 3),
                          ("below the digit", 12, 52)]
]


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
