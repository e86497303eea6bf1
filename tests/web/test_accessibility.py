"""soravin.html as a screen reader sees it: Chromium's accessibility tree of the page (through
the DevTools protocol), in a headless Chromium of the test's own.

Usage: test_accessibility.py SORAVIN_HTML [unittest options]
"""

import os
import sys
import unittest

from websession import EXPECTED, BrowserTestCase, ax_tree, dumps, xsession

PAGE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "soravin.html"

FRAME_CAPTION = xsession.CONTROLS["Frame1"]["text"]
OUTPUT_NAME = xsession.CONTROLS["Text1(0)"]["accessibleName"]


def find(tree, role=None, name=None):
    return [node for node in tree.values() if not node["ignored"]
            and (role is None or node["role"] == role) and (name is None or node["name"] == name)]


def descendants(tree, node):
    for child in node["children"]:
        if child in tree:
            yield tree[child]
            yield from descendants(tree, tree[child])


def text_of(tree, node):
    """The text a screen reader reads inside a node: its static texts, joined."""
    return "".join(n["name"] or "" for n in descendants(tree, node) if n["role"] == "StaticText")


class AccessibilityTest(BrowserTestCase):
    def one(self, tree, role, name):
        nodes = find(tree, role, name)
        self.assertEqual(len(nodes), 1, f"one {role} named {name!r} in\n{dumps(find(tree))}")
        return nodes[0]

    def test_controls_as_read(self):
        self.browser.open(PAGE)
        tree = ax_tree(self.browser)
        self.one(tree, "RootWebArea", xsession.TITLE)
        frame = self.one(tree, "group", FRAME_CAPTION)
        cells = [self.one(tree, "button", xsession.cell_name(i, 0))
                 for i in range(xsession.CELL_COUNT)]
        inside = list(descendants(tree, frame))
        for i, cell in enumerate(cells):
            with self.subTest(cell=i):
                self.assertIn(cell, inside, "the cell lies in the frame's group")
                self.assertFalse(cell["properties"].get("focusable", False),
                                 "the Tab key passes the cells by")
        for name in ("Command1(0)", "Command1(1)"):
            with self.subTest(name):
                button = self.one(tree, "button", xsession.CONTROLS[name]["text"])
                self.assertTrue(button["properties"].get("focusable"))
        box = self.one(tree, "textbox", OUTPUT_NAME)
        self.assertTrue(box["properties"].get("readonly"), "the output box is read-only")
        self.assertTrue(box["properties"].get("multiline"))
        self.assertTrue(box["properties"].get("focused"), "the focus starts in the output box")
        self.assertEqual(box["value"], xsession.shown_text("Text1(0)"))
        # The hidden quote box and counters are not shown to a screen reader either.
        self.assertEqual([n["role"] for n in find(tree) if n["role"] in ("textbox", "listbox")],
                         ["textbox"])
        self.assertEqual(find(tree, "alertdialog"), [], "no error dialog at start-up")

    def test_a_changed_digit_is_named_and_announced(self):
        rows = [
            ("one click on cell 3", [(2, 1)], ["Клетка 3: 1"]),
            ("a double click on cell 11", [(10, 2)], ["Клетка 11: 2"]),
            ("nine wraps to zero", [(0, 10)], ["Клетка 1: 0"]),
        ]
        for name, clicks, names in rows:
            with self.subTest(name):
                page = self.browser.open(PAGE)
                for cell, times in clicks:
                    page.click_cell(cell, times)
                tree = ax_tree(self.browser)
                for expected in names:
                    self.one(tree, "button", expected)
                status = self.one(tree, "status", None)
                self.assertEqual(status["properties"].get("live"), "polite")
                self.assertEqual(text_of(tree, status), names[-1], "the live region's text")

        # A clear announces the cells whose digit it changed, and the report goes.
        page = self.browser.open(PAGE)
        page.click_cell(1)
        page.click_cell(4, times=3)
        page.click_control("Command1(1)")
        tree = ax_tree(self.browser)
        for i in range(xsession.CELL_COUNT):
            self.one(tree, "button", xsession.cell_name(i, 0))
        self.assertEqual(text_of(tree, self.one(tree, "status", None)),
                         "Клетка 2: 0, Клетка 5: 0")
        self.assertIsNone(self.one(tree, "textbox", OUTPUT_NAME)["value"], "an empty box")

    def test_the_report_is_read(self):
        page = self.browser.open(PAGE)
        page.click_cell(0)
        page.click_cell(1)
        page.click_control("Command1(0)")
        report = EXPECTED["report"]
        expected = "".join(line + "\n" for line in [
            report["header"], xsession.repeated_line(0, 9), xsession.repeated_line(1, 2),
            report["plateau"], xsession.pair_line(1), *[xsession.pair_line(0)] * 8])
        box = self.one(ax_tree(self.browser), "textbox", OUTPUT_NAME)
        self.assertEqual(box["value"], expected)


if __name__ == "__main__":
    unittest.main(verbosity=2)
