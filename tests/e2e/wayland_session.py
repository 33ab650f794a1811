#!/usr/bin/python3
"""The real program on a Wayland compositor, through AT-SPI.

Usage: wayland_session.py PROGRAM LOG SCREENSHOT_DIR ASSETS_DIR

Run inside a session bus, with WAYLAND_DISPLAY naming a headless weston
started with --debug at output scale 2 and no X display. Starts the program
as a session starts it (QT_QPA_PLATFORM unset), checks that it runs on the
toolkit's wayland platform, presses "Calculer" of the resistance panel and
"Loc." through their AT-SPI actions and reads what they did; with the
hit-location window open, takes the compositor's screenshot and looks in it
for the base chart. Where the chart's box is its design size (twice that in
device pixels), the 2x drawing is there pixel for pixel. Where the captions of the font in use made the
layout grow, the box takes the next larger drawing scaled down to it: the
chart found in the screenshot matches that drawing resized to the box, and
matches it clearly better than the 1x drawing blown up to the same size.
Every wait polls with a deadline.
"""

import glob
import os
import subprocess
import sys
import time

from PIL import Image, ImageChops, ImageStat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_names import (Failure, descendants, expect, names, one, press,  # noqa: E402
                         program_on_the_bus, run_program, wait_for, window, PATIENCE)

import pyatspi  # noqa: E402


def platform_libraries(pid):
    with open("/proc/%d/maps" % pid) as maps:
        text = maps.read()
    return {name for name in ("libqwayland-generic.so", "libqwayland-egl.so", "libqxcb.so")
            if name in text}


def find_subimage(screen, picture):
    """The place of `picture` in `screen`, pixel for pixel, or None."""
    sw, sh = screen.size
    pw, ph = picture.size
    srows = [screen.crop((0, y, sw, y + 1)).tobytes() for y in range(sh)]
    prows = [picture.crop((0, y, pw, y + 1)).tobytes() for y in range(ph)]
    for y in range(sh - ph + 1):
        start = 0
        while True:
            at = srows[y].find(prows[0], start)
            if at < 0:
                break
            if at % 3 == 0:
                x = at // 3
                if all(srows[y + r][at:at + 3 * pw] == prows[r] for r in range(1, ph)):
                    return x, y
            start = at + 1
    return None


# The chart's size at 1x, in logical pixels, and its drawings there and at
# twice and three times that size.
DESIGN = (249, 289)
DRAWINGS = {1: "Image1.gif", 2: "2x/Image1.png", 3: "3x/Image1.png"}
SCALE = 2
# A mean difference per channel (0 to 255) under which the chart shown is
# taken for the drawing resized to its box: the toolkit's and PIL's
# resampling filters differ a little along the edges of the strokes (under
# 1 where the 3x drawing is scaled down to 1.05 times the design size; the
# 2x drawing scaled up there differs by about 3, the 1x one by over 5).
LIKENESS = 2.0
# How much further than the expected drawing the 1x one blown up must be.
BLUR_MARGIN = 2.0


def drawing(assets, variant):
    return Image.open(os.path.join(assets, DRAWINGS[variant])).convert("RGB")


def expected_variant(box):
    """The drawing a box of `box` device pixels shows, and whether it is
    resampled: the one that fits it exactly, else the smallest larger one,
    scaled down."""
    for variant in sorted(DRAWINGS):
        drawn = (DESIGN[0] * variant, DESIGN[1] * variant)
        if box == drawn:
            return variant, False
        if box[0] <= drawn[0] and box[1] <= drawn[1]:
            return variant, True
    return max(DRAWINGS), True


def mean_difference(a, b):
    """The mean of |a - b| over the pixels and channels of two RGB pictures
    of one size."""
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


def closest_place(screen, picture, region, factors=(8, 2, 1)):
    """The top-left corner in `region` (left, top, right, bottom) of `screen`
    where `picture` differs least from it, and that difference, or (None,
    inf) where it does not fit. The search goes over both pictures reduced
    by each factor in turn: everywhere at the first, then around the best
    place of the one before."""
    left, top, right, bottom = region
    area = screen.crop(region)
    if area.size[0] < picture.size[0] or area.size[1] < picture.size[1]:
        return None, float("inf")
    best, previous = None, None
    for factor in factors:
        there = area.reduce(factor) if factor > 1 else area
        small = picture.reduce(factor) if factor > 1 else picture
        sw, sh = small.size
        xs, ys = range(there.size[0] - sw + 1), range(there.size[1] - sh + 1)
        if best is not None:
            reach = previous // factor + 1
            cx, cy = best[1] * previous // factor, best[2] * previous // factor
            xs = range(max(xs.start, cx - reach), min(xs.stop, cx + reach + 1))
            ys = range(max(ys.start, cy - reach), min(ys.stop, cy + reach + 1))
        best = min((mean_difference(there.crop((x, y, x + sw, y + sh)), small), x, y)
                   for y in ys for x in xs)
        previous = factor
    return (left + best[1], top + best[2]), best[0]


def new_window_region(before, after):
    """The bounds of what changed between two screenshots, or None."""
    return ImageChops.difference(before, after).getbbox()


def screen_at_rest(folder):
    """The compositor's screen once two screenshots in a row are the same
    (it fades in as it starts)."""
    last = None
    deadline = time.monotonic() + PATIENCE
    while True:
        shot = Image.open(screenshot(folder)).convert("RGB")
        if last is not None and ImageChops.difference(last, shot).getbbox() is None:
            return shot
        if time.monotonic() > deadline:
            raise Failure("the screen still changes after %g s" % PATIENCE)
        last = shot
        time.sleep(0.2)


def screenshot(folder):
    before = set(glob.glob(os.path.join(folder, "wayland-screenshot-*.png")))
    subprocess.run(["weston-screenshooter"], cwd=folder, check=True, timeout=PATIENCE)
    made = set(glob.glob(os.path.join(folder, "wayland-screenshot-*.png"))) - before
    if len(made) != 1:
        raise Failure("weston-screenshooter made %d pictures" % len(made))
    return made.pop()


def find_exact(shots, picture, variant):
    """Waits for `picture` in the compositor's screenshot, pixel for pixel."""
    deadline = time.monotonic() + PATIENCE
    while True:
        shot = screenshot(shots)
        place = find_subimage(Image.open(shot).convert("RGB"), picture)
        if place or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    if not place:
        raise Failure("the %dx drawing of the chart is not in the screenshot %s" % (variant, shot))
    print("ok: the %dx chart, pixel for pixel, at %d,%d of the screenshot" % ((variant,) + place))


def find_resampled(shots, before, assets, variant, box):
    """Waits for the chart, resampled to `box`, in what changed on the
    compositor's screenshot since `before`; then compares it with every
    drawing resized to the box."""
    expected = drawing(assets, variant).resize(box, Image.LANCZOS)
    deadline = time.monotonic() + PATIENCE
    while True:
        shot = screenshot(shots)
        screen = Image.open(shot).convert("RGB")
        region = new_window_region(before, screen)
        place, difference = (closest_place(screen, expected, region) if region
                             else (None, float("inf")))
        if difference <= LIKENESS or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    if place is None:
        raise Failure("no %dx%d chart fits in what changed since \"Loc.\" on the screenshot %s "
                      "(%s)" % (box + (shot, region)))
    shown = screen.crop(place + (place[0] + box[0], place[1] + box[1]))
    differences = {v: mean_difference(shown, drawing(assets, v).resize(box, Image.LANCZOS))
                   for v in sorted(DRAWINGS)}
    print("ok: the chart at %d,%d of the screenshot %s (what changed: %s); mean differences "
          "per channel from each drawing resized to %dx%d: %s"
          % (place + (shot, region) + box
             + (", ".join("%dx %.2f" % (v, d) for v, d in differences.items()),)))
    if differences[variant] > LIKENESS:
        raise Failure("the chart shown differs by %.2f from the %dx drawing resized (at most %.2f)"
                      % (differences[variant], variant, LIKENESS))
    if differences[1] < differences[variant] + BLUR_MARGIN:
        raise Failure("the chart shown is as near the 1x drawing blown up (%.2f) as the %dx one "
                      "(%.2f)" % (differences[1], variant, differences[variant]))
    print("ok: the %dx drawing resized, not the 1x one blown up" % variant)


def run(app_process, shots, assets):
    app = program_on_the_bus(app_process)
    main = window(app, "Velmorade")
    expect("the toolkit's platform plug-ins loaded",
           sorted(platform_libraries(app_process.pid) - {"libqwayland-egl.so"}),
           ["libqwayland-generic.so"])

    # "Calculer" with nothing typed clears the panel: both its buttons go,
    # the second one now captioned for the next step.
    resistance = one(main, pyatspi.ROLE_PANEL, "Jet de Résistance", "the main window")
    press(one(resistance, pyatspi.ROLE_PUSH_BUTTON, "Calculer", "the resistance panel"))
    wait_for("the resistance panel's buttons hidden",
             lambda: not descendants(resistance, pyatspi.ROLE_PUSH_BUTTON))
    expect("the hidden button's caption",
           [a.name for a in descendants(resistance, pyatspi.ROLE_PUSH_BUTTON, only_showing=False)
            if a.name != "Annonce"], ["Réinitialise"])

    # "Loc." opens the hit-location window on the base chart; the screen
    # before it bounds the window in the screenshots after it.
    before = screen_at_rest(shots)
    press(one(main, pyatspi.ROLE_PUSH_BUTTON, "Loc.", "the main window"))
    location = window(app, "Localisation")
    images = wait_for("the base chart", lambda: names(location, pyatspi.ROLE_IMAGE))
    expect("the picture shown first", images, ["Tableau des localisations"])

    # The chart's box, in logical pixels (on Wayland only its size is
    # known: positions are not global).
    chart = one(location, pyatspi.ROLE_IMAGE, "Tableau des localisations",
                "the hit-location window")
    extents = chart.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    box = (extents.width * SCALE, extents.height * SCALE)
    variant, resampled = expected_variant(box)
    print("ok: the chart's box, %dx%d logical pixels (%dx%d at scale %d): the %dx drawing%s"
          % (extents.width, extents.height, box[0], box[1], SCALE, variant,
             " scaled to it" if resampled else " as it is"))
    if not resampled:
        find_exact(shots, drawing(assets, variant), variant)
    else:
        find_resampled(shots, before, assets, variant, box)

    # "Calcule" with the design's "0" draws a roll and shows its location.
    press(one(location, pyatspi.ROLE_PUSH_BUTTON, "Calcule", "the hit-location window"))
    struck = wait_for("the struck location", lambda: [
        n for n in names(location, pyatspi.ROLE_IMAGE) if n != "Tableau des localisations"])
    if len(struck) != 1:
        raise Failure("the pictures after Calcule: %r" % struck)
    print("ok: the location after Calcule (%s)" % struck[0])


def main():
    program, log, shots, assets = sys.argv[1:5]
    # As a Wayland session starts it: no X display, no platform forced.
    return run_program(program, log, lambda app_process: run(app_process, shots, assets),
                       "Wayland session", XDG_SESSION_TYPE="wayland",
                       DISPLAY=None, QT_QPA_PLATFORM=None, QT_SCALE_FACTOR=None)


if __name__ == "__main__":
    sys.exit(main())
