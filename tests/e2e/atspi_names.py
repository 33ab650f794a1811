#!/usr/bin/python3
"""What a screen reader hears from the real program, through AT-SPI.

Usage: atspi_names.py PROGRAM LOG

Run inside a session bus on an X display with a window manager. Starts the
program with the toolkit's accessibility bridge on, then reads the tree (both
windows frames, every control in its panel, each panel's controls in tab
order), the names of the lists, the result labels, "?" and the location
pictures before and after a roll, listens for the name-change events a new
result raises, and sets fields' texts through the EditableText interface, as
on-screen keyboards and dictation do. The
person's keys go through xdotool; presses go through the buttons' AT-SPI
actions. Every wait polls with a deadline; nothing sleeps a fixed time.
"""

import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import pyatspi  # noqa: E402

PATIENCE = float(os.environ.get("E2E_PATIENCE", "10"))


class Failure(Exception):
    pass


def pump():
    """Delivers the AT-SPI events that have arrived."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, patience=PATIENCE):
    """Polls probe() until it gives something true, and returns it."""
    deadline = time.monotonic() + patience
    while True:
        pump()
        try:
            found = probe()
        except GLib.Error:
            found = None  # an object went away while being read
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def fresh(accessible):
    Atspi.Accessible.clear_cache(accessible)
    return accessible


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def descendants(root, role=None, name=None, only_showing=True):
    def match(a):
        return ((role is None or a.getRole() == role)
                and (name is None or a.name == name)
                and (not only_showing or showing(a)))
    return pyatspi.findAllDescendants(fresh(root), match)


def names(root, role):
    return sorted(a.name for a in descendants(root, role))


def window(app, title):
    def probe():
        for w in fresh(app):
            if w is not None and w.name == title:
                return w
        return None
    return wait_for("the window '%s'" % title, probe)


def one(root, role, name, where):
    found = wait_for("%s named '%s' in %s" % (role, name, where),
                     lambda: descendants(root, role, name))
    if len(found) != 1:
        raise Failure("%d objects named '%s' in %s" % (len(found), name, where))
    return found[0]


def press(accessible):
    action = accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle", "toggle"):
            action.doAction(i)
            return
    raise Failure("'%s' has no press action" % accessible.name)


def focus(control):
    """Gives `control` the keyboard focus and waits until it has it."""
    control.queryComponent().grabFocus()
    wait_for("the focus in '%s'" % control.name,
             lambda: fresh(control).getState().contains(pyatspi.STATE_FOCUSED))


def type_into(field, text):
    focus(field)
    subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
    wait_for("'%s' in '%s'" % (text, field.name),
             lambda: fresh(field).queryText().getText(0, -1) == text)


def expect(what, actual, expected):
    if actual != expected:
        raise Failure("%s: %r, expected %r" % (what, actual, expected))
    print("ok: %s" % what)


def extents(frame):
    box = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def set_text(field, text):
    """Sets the field's text as an on-screen keyboard does, through AT-SPI."""
    if not field.queryEditableText().setTextContents(text):
        raise Failure("'%s' refused the text %r" % (field.name, text))
    wait_for("%r in '%s'" % (text, field.name),
             lambda: fresh(field).queryText().getText(0, -1) == text)


FOCUSABLE = (pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_COMBO_BOX,
             pyatspi.ROLE_RADIO_BUTTON)


def reading_order(root):
    """The names of the focusable controls showing under root, depth first."""
    order = []

    def walk(a):
        for child in fresh(a):
            if child is None or not showing(child):
                continue
            if child.getRole() in FOCUSABLE:
                order.append(child.name)
            elif child.getRole() != pyatspi.ROLE_COMBO_BOX:
                walk(child)
    walk(root)
    return order


def program_on_the_bus(app_process):
    """The program's application on the accessibility bus, once it is there;
    fails if the program ended first."""
    desktop = pyatspi.Registry.getDesktop(0)

    def find_app():
        if app_process.poll() is not None:
            raise Failure("the program ended with status %d" % app_process.returncode)
        for a in fresh(desktop):
            if a is not None and a.name == "Velmorade" and a.get_process_id() == app_process.pid:
                return a
        return None

    return wait_for("the program on the accessibility bus", find_app)


def run(app_process):
    app = program_on_the_bus(app_process)
    main = window(app, "Velmorade")
    expect("the main window's role", main.getRole(), pyatspi.ROLE_FRAME)

    # Every control in its panel, each panel read in its tab order; the
    # window itself holds the three panels and the journal button, which
    # belongs to none.
    panels = [c for c in fresh(main) if c is not None and c.getRole() == pyatspi.ROLE_PANEL]
    expect("the main window's panels", [p.name for p in panels],
           ["Jet de Résistance", "Assomer", "Tir en Rafales"])
    expect("the main window's own buttons",
           [c.name for c in fresh(main) if c is not None and c.getRole() == pyatspi.ROLE_PUSH_BUTTON],
           ["Journal"])
    expect("the resistance panel's reading order", reading_order(panels[0]),
           ["Car. Active ?", "Car. Passive ?", "Annonce", "Calculer"])
    expect("the knock-out panel's reading order", reading_order(panels[1]),
           ["Annonce", "Calculer", "Dommages ?", "P.D.V. ?", "A propos"])
    expect("the burst-fire panel's reading order at start", reading_order(panels[2]),
           ["Une cible", "Plus. cibles séparées", "Plus. cibles groupées", "Loc."])

    renamed = []
    listener = lambda event: renamed.append(event.source.name)  # noqa: E731
    pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name")

    # Before any roll: each empty result says its heading alone.
    # A heading and its empty result then read alike, so each such name is
    # there twice; no label reads as its frame's caption, which Qt falls
    # back to for a nameless empty label.
    labels = names(main, pyatspi.ROLE_LABEL)
    for name, count in (("Seuil :", 4), ("Résultat :", 4), ("Dommages :", 2), ("Consigne :", 1)):
        expect("labels named '%s'" % name, labels.count(name), count)
    for caption in ("Jet de Résistance", "Assomer", "Tir en Rafales"):
        expect("labels named '%s'" % caption, labels.count(caption), 0)

    # The lists, shown by the mode of several separated targets.
    press(one(main, pyatspi.ROLE_RADIO_BUTTON, "Plus. cibles séparées", "the main window"))
    expected_lists = sorted("Nbr. Balles ? cible %d" % k for k in range(1, 9))
    lists = wait_for("the eight lists", lambda: names(main, pyatspi.ROLE_COMBO_BOX)
                     if len(names(main, pyatspi.ROLE_COMBO_BOX)) == 8 else None)
    expect("the lists' names", lists, expected_lists)
    burst = reading_order(panels[2])
    expect("the burst-fire lists in their panel, in tab order",
           [n for n in burst if n.startswith("Nbr. Balles ? cible")],
           ["Nbr. Balles ? cible %d" % k for k in range(1, 9)])
    expect("the skill after the lists", burst.index("Compétence ?") > burst.index(
        "Nbr. Balles ? cible 8"), True)

    # A resistance roll: 12,5 against 12 gives the threshold 52,5.
    resistance = one(main, pyatspi.ROLE_PANEL, "Jet de Résistance", "the main window")
    type_into(one(resistance, pyatspi.ROLE_TEXT, "Car. Active ?", "the resistance panel"), "12,5")
    type_into(one(resistance, pyatspi.ROLE_TEXT, "Car. Passive ?", "the resistance panel"), "12")
    del renamed[:]
    press(one(resistance, pyatspi.ROLE_PUSH_BUTTON, "Calculer", "the resistance panel"))
    threshold = wait_for("the threshold's name", lambda: [
        n for n in names(resistance, pyatspi.ROLE_LABEL) if n.startswith("Seuil : ")])
    expect("the threshold after the roll", threshold, ["Seuil : 52,5"])
    verdict = [n for n in names(resistance, pyatspi.ROLE_LABEL) if n.startswith("Résultat : ")]
    if len(verdict) != 1 or not re.fullmatch(r"Résultat : (Réussite|Echec)", verdict[0]):
        raise Failure("the verdict after the roll: %r" % verdict)
    print("ok: the verdict after the roll (%s)" % verdict[0])
    wait_for("the name-change events of the threshold and the verdict",
             lambda: "Seuil : 52,5" in renamed and verdict[0] in renamed)
    print("ok: the name-change events")

    # Texts set through EditableText reach the panel as typed ones do: 12
    # against 10,5 gives 57,5.
    set_text(one(resistance, pyatspi.ROLE_TEXT, "Car. Active ?", "the resistance panel"), "12")
    set_text(one(resistance, pyatspi.ROLE_TEXT, "Car. Passive ?", "the resistance panel"), "10,5")
    press(one(resistance, pyatspi.ROLE_PUSH_BUTTON, "Calculer", "the resistance panel"))
    threshold = wait_for("the threshold of texts set through AT-SPI", lambda: [
        n for n in names(resistance, pyatspi.ROLE_LABEL) if n == "Seuil : 57,5"])
    print("ok: texts set through AT-SPI rolled (%s)" % threshold[0])

    # The hit-location window, a frame: the base chart, then a typed roll of
    # 55; the chart the struck location covers is not showing.
    press(one(main, pyatspi.ROLE_PUSH_BUTTON, "Loc.", "the main window"))
    location = window(app, "Localisation")
    expect("the hit-location window's role", location.getRole(), pyatspi.ROLE_FRAME)
    images = wait_for("the base chart", lambda: names(location, pyatspi.ROLE_IMAGE))
    expect("the picture shown first", images, ["Tableau des localisations"])
    roll = one(location, pyatspi.ROLE_TEXT, "D 100 :", "the hit-location window")
    calcule = one(location, pyatspi.ROLE_PUSH_BUTTON, "Calcule", "the hit-location window")
    for typed, how, expected in (("55", type_into, "Abdos"),
                                 ("42", set_text, "Poumon gauche et coeur"),
                                 ("61", set_text, "Aine (Aie !)")):
        how(roll, typed)
        press(calcule)
        # The press goes through the button's action, which Qt runs a moment
        # later: the picture that shows alone is the one awaited.
        wait_for("the picture of roll %s (%s) alone: %r" % (typed, how.__name__, expected),
                 lambda: names(location, pyatspi.ROLE_IMAGE) == [expected])
        print("ok: the picture of roll %s (%s), alone showing" % (typed, how.__name__))

    # The two windows side by side on the 1280 x 800 screen.
    if overlap(extents(main), extents(location)):
        raise Failure("the windows overlap: %r and %r" % (extents(main), extents(location)))
    print("ok: the windows do not overlap")

    pyatspi.Registry.deregisterEventListener(listener, "object:property-change:accessible-name")


def run_program(program, log, checks, what, **environment):
    """Starts `program` with the accessibility bridge on, in French, its output
    in `log`, runs `checks(process)` on it and ends it; the exit status of the
    script: 0 when the checks passed, 1 with the failure said otherwise."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               LANG="fr_FR.UTF-8", LC_ALL="fr_FR.UTF-8")
    env.update(environment)
    for name, value in environment.items():
        if value is None:
            env.pop(name, None)
    with open(log, "w") as out:
        app_process = subprocess.Popen([program], env=env, stdout=out, stderr=subprocess.STDOUT)
    try:
        checks(app_process)
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    finally:
        app_process.terminate()
        try:
            app_process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            app_process.kill()
    print("PASS: %s" % what)
    return 0


def main():
    return run_program(sys.argv[1], sys.argv[2], run, "accessibility")


if __name__ == "__main__":
    sys.exit(main())
