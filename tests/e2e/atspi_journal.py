#!/usr/bin/python3
"""The journal as a screen reader and the clipboard read it, on the real program.

Usage: atspi_journal.py PROGRAM LOG

Run inside a session bus on an X display with a window manager. Makes a
roll in each panel and the hit-location window through AT-SPI (keys through
xdotool), reads the die each verdict carries as its accessible description,
opens the journal with Ctrl+J, reads its lines. Then by keyboard alone: the
newest entry has the focus, Home and End move it, "Copier" and "Effacer" are
pressed with Tab and Return and say what they did, the clipboard is read
back with xclip, Ctrl+W closes the emptied journal and Ctrl+Z brings it back
once reopened, Escape closes the journal and the help, the help's caret
moves with the arrows, neither window covers the two in use, and closing
the main and the hit-location windows ends the program. Every wait polls
with a deadline.
"""

import re
import subprocess
import sys
import time

sys.path.insert(0, __import__("os").path.dirname(__file__))
import atspi_names as common  # noqa: E402
from atspi_names import Failure, descendants, expect, one, press, type_into, wait_for, window  # noqa: E402

import pyatspi  # noqa: E402


def label(root, prefix):
    found = wait_for("a label starting '%s'" % prefix, lambda: [
        a for a in descendants(root, pyatspi.ROLE_LABEL) if a.name.startswith(prefix)])
    if len(found) != 1:
        raise Failure("%d labels starting '%s'" % (len(found), prefix))
    return found[0]


def die_of(accessible, pattern):
    description = common.fresh(accessible).description
    match = re.fullmatch(pattern, description)
    if not match:
        raise Failure("'%s' describes itself as %r" % (accessible.name, description))
    print("ok: '%s' carries %r" % (accessible.name, description))
    return match.group(1)


def run(app_process):
    app = common.program_on_the_bus(app_process)
    main = window(app, "Velmorade")

    # A resistance roll: 12 against 10, threshold 60.
    resistance = one(main, pyatspi.ROLE_PANEL, "Jet de Résistance", "the main window")
    type_into(one(resistance, pyatspi.ROLE_TEXT, "Car. Active ?", "the resistance panel"), "12")
    type_into(one(resistance, pyatspi.ROLE_TEXT, "Car. Passive ?", "the resistance panel"), "10")
    press(one(resistance, pyatspi.ROLE_PUSH_BUTTON, "Calculer", "the resistance panel"))
    verdict = label(resistance, "Résultat : ")
    word1 = verdict.name[len("Résultat : "):]
    die1 = die_of(verdict, r"Jet : (\d+)")

    # A knock-out roll: 7 against 10, threshold 35.
    knock_out = one(main, pyatspi.ROLE_PANEL, "Assomer", "the main window")
    type_into(one(knock_out, pyatspi.ROLE_TEXT, "Dommages ?", "the knock-out panel"), "7")
    type_into(one(knock_out, pyatspi.ROLE_TEXT, "P.D.V. ?", "the knock-out panel"), "10")
    press(one(knock_out, pyatspi.ROLE_PUSH_BUTTON, "Calculer", "the knock-out panel"))
    verdict = label(knock_out, "Résultat : ")
    word2 = verdict.name[len("Résultat : "):]
    die2 = die_of(verdict, r"Jet : (\d+)")
    damage = label(knock_out, "Dommages : ").name[len("Dommages : "):]
    expect("the damage's die", die_of(label(knock_out, "Dommages : "), r"Jet : (\d+)"), die2)

    # Burst fire at one target: 3 bullets, skill 40 (capped at 15).
    burst = one(main, pyatspi.ROLE_PANEL, "Tir en Rafales", "the main window")
    press(one(burst, pyatspi.ROLE_RADIO_BUTTON, "Une cible", "the burst-fire panel"))
    type_into(one(burst, pyatspi.ROLE_TEXT, "Nbr. Balles ? cible 1", "the burst-fire panel"), "3")
    type_into(one(burst, pyatspi.ROLE_TEXT, "Compétence ?", "the burst-fire panel"), "40")
    press(one(burst, pyatspi.ROLE_PUSH_BUTTON, "Calculer", "the burst-fire panel"))
    # The hits label read "0" before the press; a draw from 1 to 3 replaces it.
    hits = wait_for("the hits of target 1", lambda: [
        a.name for a in descendants(burst, pyatspi.ROLE_LABEL)
        if re.fullmatch(r"Balles au but cible 1 : [1-3]", a.name)])[0]
    hits = hits[len("Balles au but cible 1 : "):]

    # A drawn hit location.
    press(one(main, pyatspi.ROLE_PUSH_BUTTON, "Loc.", "the main window"))
    location = window(app, "Localisation")
    press(one(location, pyatspi.ROLE_PUSH_BUTTON, "Calcule", "the hit-location window"))
    struck = wait_for("the struck location", lambda: [
        a for a in descendants(location, pyatspi.ROLE_IMAGE)
        if a.name != "Tableau des localisations"])
    die4 = die_of(struck[0], r"Jet : (\d+) \(tiré\)")

    # The journal, opened by its key from the active window.
    key("ctrl+j")
    journal = window(app, "Journal")
    entries = one(journal, pyatspi.ROLE_LIST, "Journal", "the journal window")

    def lines():
        return [item.name for item in common.fresh(entries)]
    found = wait_for("the four entries", lambda: lines() if len(lines()) == 4 else None)
    # Each entry begins with the time it was made, from the system's clock.
    stamp = re.compile(r"\d\d:\d\d:\d\d ")

    def untimed(line):
        return line[len("00:00:00 "):] if stamp.match(line) else "(no time) " + line
    noun = "balle" if hits == "1" else "balles"
    expected = [
        "Jet de Résistance : active 12, passive 10, seuil 60, jet %s : %s" % (die1, word1),
        "Assomer : dommages 7, P.D.V. 10, seuil 35, jet %s : %s, dommages infligés %s"
        % (die2, word2, damage),
        "Tir en Rafales, une cible : compétence 40, 3 balles, bonus 15 : si le jet réussit, "
        "%s %s au but ; Faire %s Test(s) pour toucher à + 15%% en tir" % (hits, noun, hits),
        "Localisation : jet %s (tiré) : %s" % (die4, struck[0].name),
    ]
    expect("the journal's lines", [untimed(line) for line in found], expected)
    newest = label(journal, "Dernière entrée :").name
    expect("the newest entry as a screen reader hears it", newest,
           "Dernière entrée : " + found[-1])

    # By keyboard alone from here. The journal opens with its newest entry
    # current, so that a screen reader reads it first.
    expect("the entry with the focus on opening", focused_entry(entries), found[-1])
    for k, row in (("Home", 0), ("End", 3), ("Up", 2)):
        start = time.monotonic()
        key(k)
        wait_for("the focus on entry %d" % (row + 1),
                 lambda: focused_entry(entries) == found[row])
        print("ok: %s moves the focus to entry %d (%.0f ms to the accessible state)"
              % (k, row + 1, 1000 * (time.monotonic() - start)))
    key("End")
    wait_for("the focus on the newest", lambda: focused_entry(entries) == found[-1])

    # Tab to "Copier", Return: every line, although the arrows moved through
    # the list, since moving selects nothing.
    key("Tab")
    copier = one(journal, pyatspi.ROLE_PUSH_BUTTON, "Copier", "the journal window")
    wait_for("the focus on Copier", lambda: has_focus(copier))
    key("Return")

    def clipboard():
        out = subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                             capture_output=True, text=True, timeout=5)
        return out.stdout if out.returncode == 0 else None
    copied = wait_for("the copied text", lambda: clipboard() if clipboard() else None)
    expect("the clipboard", copied, "\n".join(found))
    label(journal, "Les 4 entrées du journal copiées dans le presse-papiers.")
    print("ok: Copier says what it copied")

    # Tab past "Aide" to "Effacer", Return: emptied, and said so.
    key("Tab")
    key("Tab")
    effacer = one(journal, pyatspi.ROLE_PUSH_BUTTON, "Effacer", "the journal window")
    wait_for("the focus on Effacer", lambda: has_focus(effacer))
    key("Return")
    wait_for("the emptied journal", lambda: len(lines()) == 0)
    label(journal, "Journal effacé (4 entrées)")
    print("ok: Effacer empties the journal and says so")

    # Closed with Ctrl+W, reopened with Ctrl+J: Ctrl+Z brings all back.
    key("ctrl+w")
    wait_for("the journal closed", lambda: not [w for w in common.fresh(app)
                                                if w is not None and w.name == "Journal"])
    key("ctrl+j")
    journal = window(app, "Journal")
    entries = one(journal, pyatspi.ROLE_LIST, "Journal", "the reopened journal window")
    one(journal, pyatspi.ROLE_PUSH_BUTTON, "Annuler", "the reopened journal window")
    key("ctrl+z")
    wait_for("the entries back", lambda: lines() == found)
    label(journal, "Effacement annulé : 4 entrées rétablies.")
    print("ok: Ctrl+Z after reopening brings back what Effacer took")

    # The journal covers neither window in use (the screen has room).
    for other in ("Velmorade", "Localisation"):
        if common.overlap(common.extents(journal), common.extents(window(app, other))):
            raise Failure("the journal %r covers '%s' %r" % (
                common.extents(journal), other, common.extents(window(app, other))))
    print("ok: the journal %r covers neither the main %r nor the hit-location window %r" % (
        common.extents(journal), common.extents(window(app, "Velmorade")),
        common.extents(window(app, "Localisation"))))

    # Escape closes the journal; F1 opens the help, whose caret the arrows
    # move, and Escape closes it too.
    key("Escape")
    wait_for("the journal closed by Escape", lambda: not [
        w for w in common.fresh(app) if w is not None and w.name == "Journal"])
    print("ok: Escape closes the journal")
    key("F1")
    help_window = window(app, "Aide")
    reading = one(help_window, pyatspi.ROLE_TEXT, "Aide", "the help window")
    start = reading.queryText().caretOffset
    key("Down")
    wait_for("the caret moved down a line",
             lambda: common.fresh(reading).queryText().caretOffset > start)
    print("ok: the help reads with a caret (offset %d after Down)"
          % reading.queryText().caretOffset)
    for other in ("Velmorade", "Localisation"):
        if common.overlap(common.extents(help_window), common.extents(window(app, other))):
            raise Failure("the help covers '%s'" % other)
    print("ok: the help covers neither the main nor the hit-location window")
    key("Escape")
    wait_for("the help closed by Escape", lambda: not [
        w for w in common.fresh(app) if w is not None and w.name == "Aide"])
    print("ok: Escape closes the help")

    # With the journal and the help open, closing the main window leaves the
    # hit-location window in use; closing that one too ends the program.
    key("ctrl+j")
    window(app, "Journal")
    key("F1")
    window(app, "Aide")
    activate("Velmorade")
    key("ctrl+w")
    wait_for("the main window closed", lambda: not [
        w for w in common.fresh(app) if w is not None and w.name == "Velmorade"])
    if app_process.poll() is not None:
        raise Failure("the program ended with the hit-location window open")
    activate("Localisation")
    key("ctrl+w")
    wait_for("the program's end", lambda: app_process.poll() is not None)
    expect("the program's exit status", app_process.returncode, 0)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def activate(title):
    """Makes the program's window of `title` the active one, as a click would."""
    ids = subprocess.run(["xdotool", "search", "--name", "^%s$" % title],
                         capture_output=True, text=True).stdout.split()
    if not ids:
        raise Failure("no window '%s' on the display" % title)
    subprocess.run(["xdotool", "windowactivate", "--sync", ids[-1]], check=False)


def has_focus(accessible):
    return common.fresh(accessible).getState().contains(pyatspi.STATE_FOCUSED)


def focused_entry(entries):
    for item in common.fresh(entries):
        if item is not None and item.getState().contains(pyatspi.STATE_FOCUSED):
            return item.name
    return None


def main():
    return common.run_program(sys.argv[1], sys.argv[2], run, "journal")


if __name__ == "__main__":
    sys.exit(main())
