#!/usr/bin/python3
"""The journal as a screen reader and the clipboard read it, on the real program.

Usage: atspi_journal.py PROGRAM LOG

Run inside a session bus on an X display with a window manager. Makes a
roll in each panel and the hit-location window through AT-SPI (keys through
xdotool), reads the die each verdict carries as its accessible description,
opens the journal with Ctrl+J, reads its lines, presses "Copier" and reads
the clipboard back with xclip. Every wait polls with a deadline.
"""

import re
import subprocess
import sys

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
    subprocess.run(["xdotool", "key", "ctrl+j"], check=True)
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

    # "Copier" with nothing selected: every line, as plain text.
    press(one(journal, pyatspi.ROLE_PUSH_BUTTON, "Copier", "the journal window"))

    def clipboard():
        out = subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                             capture_output=True, text=True, timeout=5)
        return out.stdout if out.returncode == 0 else None
    copied = wait_for("the copied text", lambda: clipboard() if clipboard() else None)
    expect("the clipboard", copied, "\n".join(found))


def main():
    return common.run_program(sys.argv[1], sys.argv[2], run, "journal")


if __name__ == "__main__":
    sys.exit(main())
