"""The installer's program file as Windows shows it before it runs: a 64-bit program with a
window, Soravin's icon, and a version block with the program's name, version and publisher.

Usage: test_setup_file.py SETUP_EXE SORAVIN_ICO NAME VERSION PUBLISHER_URL [unittest options]
"""

import struct
import sys
import unittest

import pefile

SETUP, ICO, NAME, VERSION, PUBLISHER = sys.argv[1:6]
del sys.argv[1:6]

RT_ICON = 3
IMAGE_FILE_MACHINE_AMD64, IMAGE_SUBSYSTEM_WINDOWS_GUI = 0x8664, 2


def ico_images(path):
    with open(path, "rb") as f:
        data = f.read()
    _, _, count = struct.unpack_from("<HHH", data)
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        images.append(data[offset:offset + size])
    return images


class SetupFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(SETUP)

    def test_a_64_bit_windows_program(self):
        self.assertEqual((self.pe.FILE_HEADER.Machine, self.pe.OPTIONAL_HEADER.Subsystem),
                         (IMAGE_FILE_MACHINE_AMD64, IMAGE_SUBSYSTEM_WINDOWS_GUI))

    def test_icon_is_the_programs(self):
        # NSIS puts the icon's images in place of its own: each image is one of Soravin's.
        icons = [entry for entry in self.pe.DIRECTORY_ENTRY_RESOURCE.entries
                 if entry.id == RT_ICON][0].directory.entries
        images = [self.pe.get_data(icon.directory.entries[0].data.struct.OffsetToData,
                                   icon.directory.entries[0].data.struct.Size) for icon in icons]
        self.assertEqual(images, ico_images(ICO))

    def test_version_block(self):
        strings = {}
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                for table in info.StringTable:
                    strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
        rows = [("ProductName", NAME), ("ProductVersion", VERSION), ("FileVersion", VERSION),
                ("CompanyName", PUBLISHER)]
        for key, value in rows:
            with self.subTest(key):
                self.assertEqual(strings.get(key), value)
        with self.subTest("numbers"):
            fixed = self.pe.VS_FIXEDFILEINFO[0]
            numbers = ([int(part) for part in VERSION.split(".")] + [0, 0, 0, 0])[:4]
            self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS),
                             (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
