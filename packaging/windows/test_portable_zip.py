"""The portable ZIP as a Windows user unpacks it: one folder named like the ZIP, holding
soravin.exe exactly as built, the Bulgarian read-me as Notepad reads it (UTF-8 with a
byte-order mark, CR LF line ends), and soravin.html when the build was given one.

Usage: test_portable_zip.py ZIP SORAVIN_EXE --html=[SORAVIN_HTML] [unittest options]
"""

import os
import re
import sys
import unittest
import zipfile

ZIP, EXE = sys.argv[1:3]
HTML = sys.argv[3].removeprefix("--html=")  # empty: the build has no browser version
del sys.argv[1:4]

FOLDER = os.path.splitext(os.path.basename(ZIP))[0]
BOM = b"\xef\xbb\xbf"


def read(path):
    with open(path, "rb") as f:
        return f.read()


class PortableZipTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(ZIP) as archive:
            cls.entries = {info.filename: archive.read(info) for info in archive.infolist()
                           if not info.is_dir()}
        cls.readme = cls.entries.get(f"{FOLDER}/README.txt", b"")

    def test_contents(self):
        expected = {"soravin.exe", "README.txt"} | ({"soravin.html"} if HTML else set())
        self.assertEqual(set(self.entries), {f"{FOLDER}/{name}" for name in expected})

    def test_files_as_built(self):
        rows = [("soravin.exe", EXE)] + ([("soravin.html", HTML)] if HTML else [])
        for name, built in rows:
            with self.subTest(name):
                # Compared by value, not printed: a megabyte of bytes helps no one.
                self.assertTrue(self.entries.get(f"{FOLDER}/{name}") == read(built),
                                f"{name} in the ZIP differs from {built}")

    def test_readme_as_notepad_reads_it(self):
        self.assertTrue(self.readme.startswith(BOM), self.readme[:16])
        text = self.readme[len(BOM):].decode("utf-8")  # strict: a bad byte fails here
        rows = [
            ("every line ends with CR LF", re.findall(r"\r(?!\n)|(?<!\r)\n", text), []),
            ("the text ends with a line end", text.endswith("\r\n"), True),
            ("no BOM but the first", "\ufeff" in text, False),
            ("written in Cyrillic", len(re.findall(r"[а-яА-Я]", text)) > len(text) // 2, True),
            ("says how to start the program", "soravin.exe" in text, True),
            ("says how to open the browser version exactly when it is there",
             "soravin.html" in text, bool(HTML)),
        ]
        for name, seen, expected in rows:
            with self.subTest(name):
                self.assertEqual(seen, expected)


if __name__ == "__main__":
    unittest.main(verbosity=2)
