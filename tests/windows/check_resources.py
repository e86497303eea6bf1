"""Reads soravin.exe's resources back on Linux, as Windows Explorer shows them: the version
block's numbers and strings, and the program's icon (one image, 32 x 32, 8 bits per pixel).

Usage: check_resources.py SORAVIN_EXE NAME VERSION DESCRIPTION PUBLISHER_URL
"""

import struct
import sys
import unittest

import pefile

EXE, NAME, VERSION, DESCRIPTION, PUBLISHER = sys.argv[1:6]
del sys.argv[1:6]

RT_ICON, RT_GROUP_ICON = 3, 14


def version_numbers(version):
    numbers = [int(part) for part in version.split(".")]
    return (numbers + [0, 0, 0, 0])[:4]


class ResourcesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE)

    def test_version_block(self):
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        numbers = version_numbers(VERSION)
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS),
                         (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3]))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS),
                         (fixed.FileVersionMS, fixed.FileVersionLS))
        strings = {}
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                for table in info.StringTable:
                    strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
        expected = {"FileVersion": VERSION, "ProductVersion": VERSION, "ProductName": NAME,
                    "InternalName": NAME, "FileDescription": DESCRIPTION,
                    "CompanyName": PUBLISHER, "OriginalFilename": "soravin.exe"}
        for key, value in expected.items():
            with self.subTest(key):
                self.assertEqual(strings.get(key), value)

    def test_icon_is_one_32_by_32_image_of_256_colours(self):
        groups = [entry for entry in self.pe.DIRECTORY_ENTRY_RESOURCE.entries
                  if entry.id == RT_GROUP_ICON]
        self.assertEqual(len(groups), 1, "icon groups")
        group = groups[0].directory.entries[0].directory.entries[0].data.struct
        data = self.pe.get_data(group.OffsetToData, group.Size)
        _, kind, count = struct.unpack_from("<HHH", data)
        self.assertEqual((kind, count), (1, 1), "one icon image")
        width, height, colours, _, _, bits = struct.unpack_from("<BBBBHH", data, 6)
        self.assertEqual((width, height, bits), (32, 32, 8))
        # An icon directory writes a palette of 256 colours as 0.
        self.assertEqual(colours, 0, "a palette of 256 colours")


if __name__ == "__main__":
    unittest.main(verbosity=2)
