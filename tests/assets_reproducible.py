#!/usr/bin/python3
"""The generator draws the committed assets again.

Usage: assets_reproducible.py GENERATOR ASSETS_DIR WORK_DIR

Runs tools/generate_assets.py into WORK_DIR and compares what it wrote
with ASSETS_DIR: the same files, none missing, none more. With the drawing
library the committed files were made with (Debian 12's Pillow 9.4.0 on
FreeType 2.12.1) every file is the same byte for byte. With another one
(Debian 13's Pillow 11 on FreeType 2.13), the lettering of the larger
pictures may be rasterised a few pixels differently: there every GIF and
icon must still be the same bytes, and each PNG the same size, mode and
palette, with at most one pixel in ten thousand of another colour.
"""
import filecmp
import os
import shutil
import subprocess
import sys

from PIL import Image, ImageChops, features, __version__ as pillow_version

MADE_WITH = ("9.4.0", "2.12.1")
# Pixels of another colour allowed in a picture where the library differs.
TOLERANCE = 1 / 10000


def files_under(root):
    out = set()
    for folder, _, names in os.walk(root):
        for name in names:
            out.add(os.path.relpath(os.path.join(folder, name), root))
    return out


def main():
    generator, assets, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    done = subprocess.run(["/usr/bin/python3", generator, "--out", work],
                          stdout=subprocess.DEVNULL)
    if done.returncode != 0:
        sys.exit("FAIL: generate_assets.py ended with status %d" % done.returncode)
    wanted, made = files_under(assets), files_under(work)
    if wanted != made:
        sys.exit("FAIL: missing %s; not committed %s"
                 % (sorted(wanted - made), sorted(made - wanted)))
    library = (pillow_version, features.version("freetype2"))
    same_library = library == MADE_WITH
    failures = []
    near = 0
    for name in sorted(wanted):
        ours, theirs = os.path.join(work, name), os.path.join(assets, name)
        if filecmp.cmp(ours, theirs, shallow=False):
            continue
        if same_library or not name.endswith(".png") or name.startswith("icons"):
            failures.append("%s differs" % name)
            continue
        a, b = Image.open(ours), Image.open(theirs)
        if (a.size, a.mode, a.getpalette()) != (b.size, b.mode, b.getpalette()):
            failures.append("%s: size, mode or palette differ" % name)
            continue
        diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB")).convert("L")
        changed = sum(diff.point(lambda v: 1 if v else 0).getdata())
        if changed > TOLERANCE * a.size[0] * a.size[1]:
            failures.append("%s: %d pixels differ" % (name, changed))
        near += 1
    if failures:
        print("\n".join(failures), file=sys.stderr)
        sys.exit("FAIL: %d of %d files are not the committed ones (Pillow %s, FreeType %s)"
                 % (len(failures), len(wanted), *library))
    if same_library:
        print("PASS: %d files, byte for byte" % len(wanted))
    else:
        print("PASS: %d files; with Pillow %s and FreeType %s (not %s and %s), %d pictures "
              "within %g of their pixels" % (len(wanted), *library, *MADE_WITH, near, TOLERANCE))


main()
