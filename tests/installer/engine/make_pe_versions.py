#!/usr/bin/python3
"""Builds small PE images with chosen version resources (windres + ld of the
mingw-w64 binutils) into the given folder, then prints what pefile reads from
each of them as name.key=value lines, for the tests to compare with."""
import os
import subprocess
import sys

import pefile

IMAGES = {
    # A driver: fixed numbers, and strings in US English and German.
    "driver.dll": """
1 VERSIONINFO
FILEVERSION 1,2,3,4
PRODUCTVERSION 5,6,7,8
FILEOS 0x40004
FILETYPE 3
FILESUBTYPE 9
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "Comments", "Made for the tests"
      VALUE "CompanyName", "Harbour Tools"
      VALUE "FileDescription", "Sound driver"
      VALUE "FileVersion", "9.9.9.9"
      VALUE "InternalName", "driver"
      VALUE "LegalCopyright", "(c) nobody"
      VALUE "LegalTradeMarks", "none"
      VALUE "OriginalFileName", "DRIVER.DLL"
      VALUE "PrivateBuild", "private"
      VALUE "ProductName", "Harbour"
      VALUE "ProductVersion", "5.6 beta"
      VALUE "SpecialBuild", "special"
    END
    BLOCK "040704E4"
    BEGIN
      VALUE "CompanyName", "Hafenwerkzeuge"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1252, 0x407, 1252
  END
END
""",
    # A font with fixed numbers only.
    "font.dll": """
1 VERSIONINFO
FILEVERSION 1,10,0,0
PRODUCTVERSION 1,10,0,0
FILEOS 0x4
FILETYPE 4
FILESUBTYPE 3
BEGIN
END
""",
    # Resources, but no version among them.
    "plain.dll": """
1 RCDATA
BEGIN
  "no version here"
END
""",
}


def build(folder, name, script):
    rc = os.path.join(folder, name + ".rc")
    obj = os.path.join(folder, name + ".o")
    with open(rc, "w") as f:
        f.write(script)
    subprocess.run(["x86_64-w64-mingw32-windres", "--preprocessor=cpp", rc, "-O", "coff", "-o", obj], check=True)
    subprocess.run(["x86_64-w64-mingw32-ld", "--dll", "-e", "0", "--no-insert-timestamp",
                    "-o", os.path.join(folder, name), obj], check=True)
    os.remove(rc)
    os.remove(obj)


def version(ms, ls):
    return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def report(folder, name):
    image = pefile.PE(os.path.join(folder, name))
    if not hasattr(image, "VS_FIXEDFILEINFO"):
        print("%s.none=1" % name)
        return
    fixed = image.VS_FIXEDFILEINFO[0]
    print("%s.FixedFileVersion=%s" % (name, version(fixed.FileVersionMS, fixed.FileVersionLS)))
    print("%s.FixedProductVersion=%s" % (name, version(fixed.ProductVersionMS, fixed.ProductVersionLS)))
    for infos in getattr(image, "FileInfo", []):
        for info in infos:
            for table in getattr(info, "StringTable", []):
                for key, value in table.entries.items():
                    print("%s.%s.%s=%s" % (name, table.LangID.decode(), key.decode(), value.decode("cp1252")))


def main():
    folder = sys.argv[1]
    for name, script in IMAGES.items():
        build(folder, name, script)
    for name in IMAGES:
        report(folder, name)


main()
