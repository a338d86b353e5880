#!/usr/bin/env python3
"""Writes the zip archives the unpacking tests open, into the folder given."""
import os
import sys
import zipfile

INSTALLER = "mouse-setup-1.2.0.exe"
PAYLOAD = b"MZ installer payload " * 100


def write(folder, name, entries):
    with zipfile.ZipFile(os.path.join(folder, name), "w", zipfile.ZIP_DEFLATED) as archive:
        for entry, data in entries:
            archive.writestr(zipfile.ZipInfo(entry), data)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(folder, "good.zip", [(INSTALLER, PAYLOAD), ("readme.txt", b"not wanted")])
    # Names that try to leave the folder; the last entry is the wanted one.
    write(folder, "hostile.zip", [
        ("../x", b"up"),
        ("C:\\x", b"drive"),
        ("C:x", b"drive relative"),
        ("/abs", b"absolute"),
        ("..\\x", b"backslash up"),
        ("sub/../../x", b"dot segments"),
        ("sub/" + INSTALLER, b"in a folder"),
        ("..\\" + INSTALLER, b"backslash up, wanted name"),
        (INSTALLER, PAYLOAD),
    ])
    write(folder, "empty-entry.zip", [(INSTALLER, b"")])
    with open(os.path.join(folder, "good.zip"), "rb") as source:
        whole = source.read()
    with open(os.path.join(folder, "truncated.zip"), "wb") as target:
        target.write(whole[: len(whole) // 2])
    # The central directory survives but the entry's data is cut: its checksum cannot match.
    data_cut = bytearray(whole)
    start = data_cut.find(INSTALLER.encode()) + len(INSTALLER) + 8
    for i in range(start, start + 40):
        data_cut[i] ^= 0x5A
    with open(os.path.join(folder, "corrupt.zip"), "wb") as target:
        target.write(bytes(data_cut))
    with open(os.path.join(folder, "not-a-zip.zip"), "wb") as target:
        target.write(b"<html>404 Not Found</html>")


if __name__ == "__main__":
    main()
