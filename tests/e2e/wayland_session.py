#!/usr/bin/python3
"""The real program on a Wayland compositor, through AT-SPI.

Usage: wayland_session.py PROGRAM LOG SCREENSHOT_DIR PICTURE_2X

Run inside a session bus, with WAYLAND_DISPLAY naming a headless weston
started with --debug at output scale 2 and no X display. Starts the program
as a session starts it (QT_QPA_PLATFORM unset), checks that it runs on the
toolkit's wayland platform, presses "Calculer" of the resistance panel and
"Loc." through their AT-SPI actions and reads what they did; with the
hit-location window open, takes the compositor's screenshot and looks in it
for the 2x drawing of the base chart, pixel for pixel. Every wait polls with
a deadline.
"""

import glob
import os
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_names import (Failure, descendants, expect, names, one, press,  # noqa: E402
                         wait_for, window, fresh, PATIENCE)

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


def screenshot(folder):
    before = set(glob.glob(os.path.join(folder, "wayland-screenshot-*.png")))
    subprocess.run(["weston-screenshooter"], cwd=folder, check=True, timeout=PATIENCE)
    made = set(glob.glob(os.path.join(folder, "wayland-screenshot-*.png"))) - before
    if len(made) != 1:
        raise Failure("weston-screenshooter made %d pictures" % len(made))
    return made.pop()


def run(app_process, shots, picture_2x):
    desktop = pyatspi.Registry.getDesktop(0)

    def find_app():
        if app_process.poll() is not None:
            raise Failure("the program ended with status %d" % app_process.returncode)
        for a in fresh(desktop):
            if a is not None and a.name == "Velmorade" and a.get_process_id() == app_process.pid:
                return a
        return None

    app = wait_for("the program on the accessibility bus", find_app)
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

    # "Loc." opens the hit-location window on the base chart.
    press(one(main, pyatspi.ROLE_PUSH_BUTTON, "Loc.", "the main window"))
    location = window(app, "Localisation")
    images = wait_for("the base chart", lambda: names(location, pyatspi.ROLE_IMAGE))
    expect("the picture shown first", images, ["Tableau des localisations"])

    # At output scale 2 the chart is the 2x drawing, unscaled.
    picture = Image.open(picture_2x).convert("RGB")
    deadline = time.monotonic() + PATIENCE
    while True:
        shot = screenshot(shots)
        place = find_subimage(Image.open(shot).convert("RGB"), picture)
        if place or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    if not place:
        raise Failure("the 2x drawing of the chart is not in the screenshot %s" % shot)
    print("ok: the 2x chart, pixel for pixel, at %d,%d of the screenshot" % place)

    # "Calcule" with the design's "0" draws a roll and shows its location.
    press(one(location, pyatspi.ROLE_PUSH_BUTTON, "Calcule", "the hit-location window"))
    struck = wait_for("the struck location", lambda: [
        n for n in names(location, pyatspi.ROLE_IMAGE) if n != "Tableau des localisations"])
    if len(struck) != 1:
        raise Failure("the pictures after Calcule: %r" % struck)
    print("ok: the location after Calcule (%s)" % struck[0])


def main():
    program, log, shots, picture_2x = sys.argv[1:5]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               LANG="fr_FR.UTF-8", LC_ALL="fr_FR.UTF-8", XDG_SESSION_TYPE="wayland")
    for name in ("DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"):
        env.pop(name, None)
    with open(log, "w") as out:
        app_process = subprocess.Popen([program], env=env, stdout=out, stderr=subprocess.STDOUT)
    try:
        run(app_process, shots, picture_2x)
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    finally:
        app_process.terminate()
        try:
            app_process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            app_process.kill()
    print("PASS: Wayland session")
    return 0


if __name__ == "__main__":
    sys.exit(main())
