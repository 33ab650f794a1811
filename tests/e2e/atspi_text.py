#!/usr/bin/python3
"""The text of every field through AT-SPI, as screen readers and on-screen
keyboards ask for it: never a hang, never a lost character.

Usage: atspi_text.py PROGRAM LOG

Run inside a session bus on an X display with a window manager. Starts the
program with the toolkit's accessibility bridge on and, in every text box and
every list's field of both windows, asks for the character, word, sentence
and line at, before and after every offset (past both ends too), each call
bounded by a short timeout: a request the program does not answer fails the
test. Then edits through EditableText: insertions far past the end and before
the start, or with a length past the text's, deletions past the end, a long text set and edited at its start,
and the word at the caret after Ctrl+Left, as Orca reads it.
"""

import os
import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import pyatspi  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_names import (Failure, expect, focus, fresh, one, press,  # noqa: E402
                         program_on_the_bus, run_program, wait_for, window)

# A request that takes longer than this is a program that hangs.
REPLY_MS = int(float(os.environ.get("E2E_PATIENCE", "10")) * 300)

BOUNDARIES = {
    pyatspi.TEXT_BOUNDARY_CHAR: "character",
    pyatspi.TEXT_BOUNDARY_WORD_START: "word start",
    pyatspi.TEXT_BOUNDARY_WORD_END: "word end",
    pyatspi.TEXT_BOUNDARY_SENTENCE_START: "sentence start",
    pyatspi.TEXT_BOUNDARY_SENTENCE_END: "sentence end",
    pyatspi.TEXT_BOUNDARY_LINE_START: "line start",
    pyatspi.TEXT_BOUNDARY_LINE_END: "line end",
}


def call(what, function, *arguments):
    try:
        return function(*arguments)
    except GLib.Error as error:
        raise Failure("%s: no answer (%s)" % (what, error.message))


def text_of(field):
    t = fresh(field).queryText()
    return call("the text of '%s'" % field.name, t.getText, 0, -1)


def fields_of(root):
    """Every text field showing under root: the text boxes, and the field of
    each list (a text inside a combo box)."""
    found = []

    def walk(a):
        for child in fresh(a):
            if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if child.getRole() == pyatspi.ROLE_TEXT:
                found.append(child)
            else:
                walk(child)
    walk(root)
    return found


def check_every_offset(field, what):
    """Every offset of a short text; of a long one, its ends and a sample."""
    t = fresh(field).queryText()
    n = call("the length of %s" % what, lambda: t.characterCount)
    whole = text_of(field)
    offsets = [o for o in range(-3, n + 3) if n < 100 or o < 30 or o > n - 30 or o % 97 == 0]
    for boundary, name in BOUNDARIES.items():
        for offset in offsets + [10 ** 9, -(10 ** 9)]:
            for ask, function in (("at", t.getTextAtOffset), ("before", t.getTextBeforeOffset),
                                  ("after", t.getTextAfterOffset)):
                where = "%s: the %s %s offset %d" % (what, name, ask, offset)
                unit, start, end = call(where, function, offset, boundary)
                if start >= 0 and whole[start:end] != unit:
                    raise Failure("%s: %r at %d-%d, the text holds %r there"
                                  % (where, unit, start, end, whole[start:end]))
    print("ok: %s answers every boundary at %d offsets (%d characters)" % (what, len(offsets), n))


def edit(field, what, action, expected):
    e = fresh(field).queryEditableText()
    call("%s: %s" % (what, action[0]), getattr(e, action[0]), *action[1:])
    wait_for("%r in %s after %s" % (expected[:40], what, action[0]),
             lambda: text_of(field) == expected)


def run(app_process):
    Atspi.set_timeout(REPLY_MS, REPLY_MS)
    app = program_on_the_bus(app_process)
    main = window(app, "Velmorade")

    # As Orca reads a word: 12, End, Ctrl+Left, the word at the caret.
    field = one(main, pyatspi.ROLE_TEXT, "Car. Active ?", "the main window")
    edit(field, "'Car. Active ?'", ("setTextContents", "12"), "12")
    focus(field)
    subprocess.run(["xdotool", "key", "End", "ctrl+Left"], check=True)
    wait_for("the caret at the start", lambda: fresh(field).queryText().caretOffset == 0)
    t = fresh(field).queryText()
    expect("the word at the caret after Ctrl+Left",
           call("the word at the caret", t.getTextAtOffset, 0, pyatspi.TEXT_BOUNDARY_WORD_START),
           ("12", 0, 2))
    expect("the word at the end",
           call("the word at the end", t.getTextAtOffset, 2, pyatspi.TEXT_BOUNDARY_WORD_START),
           ("12", 0, 2))

    press(one(main, pyatspi.ROLE_RADIO_BUTTON, "Plus. cibles séparées", "the main window"))
    wait_for("the eight lists", lambda: len([
        f for f in fields_of(main) if f.name.startswith("Nbr. Balles ?")]) == 8)
    press(one(main, pyatspi.ROLE_PUSH_BUTTON, "Loc.", "the main window"))
    location = window(app, "Localisation")
    fields = fields_of(main) + wait_for("the roll's field", lambda: fields_of(location))
    expect("the fields showing", sorted(f.name for f in fields), sorted(
        ["Car. Active ?", "Car. Passive ?", "Dommages ?", "P.D.V. ?", "Compétence ?", "D 100 :"]
        + ["Nbr. Balles ? cible %d" % k for k in range(1, 9)]))

    # Every boundary at every offset, for a few texts in every field.
    for field in fields:
        for typed in ("", "7", "12,5", "Une cible. Deux, trois ?"):
            call("setting %r in '%s'" % (typed, field.name),
                 fresh(field).queryEditableText().setTextContents, typed)
            wait_for("%r in '%s'" % (typed, field.name), lambda: text_of(field) == typed)
            check_every_offset(field, "'%s' holding %r" % (field.name, typed))

    # Whatever else offers its text (labels, on toolkits that give them a
    # text interface), as it stands.
    def others(root):
        found = []

        def walk(a):
            for child in fresh(a):
                if child is None:
                    continue
                if child.getRole() != pyatspi.ROLE_TEXT and "Text" in pyatspi.listInterfaces(child):
                    found.append(child)
                walk(child)
        walk(root)
        return found
    for other in others(main) + others(location):
        check_every_offset(other, "the %s '%s'" % (other.getRoleName(), other.name))

    # Offsets past the ends are clamped, in a text box and in a list.
    for name in ("Car. Active ?", "Nbr. Balles ? cible 2"):
        field = [f for f in fields if f.name == name][0]
        what = "'%s'" % name
        edit(field, what, ("setTextContents", "12"), "12")
        edit(field, what, ("insertText", 10 ** 9, "9", 1), "129")
        edit(field, what, ("insertText", -5, "0", 1), "0129")
        edit(field, what, ("deleteText", 3, 10 ** 9), "012")
        # A length past the text's: the toolkit pads it, the field does not.
        edit(field, what, ("insertText", 3, "4", 100000), "0124")
        # A long text, edited at its start, is kept whole.
        long_text = "A" * 1000 + "B" * 1000 + "C"
        edit(field, what, ("setTextContents", long_text), long_text)
        edit(field, what, ("insertText", 0, "X", 1), "X" + long_text)
        edit(field, what, ("deleteText", 0, 1), long_text)
        check_every_offset(field, what + " holding a long text")
        print("ok: %s: edits past the ends clamped, a long text kept whole" % what)

    expect("the program still running", app_process.poll(), None)


def main():
    return run_program(sys.argv[1], sys.argv[2], run, "text through accessibility")


if __name__ == "__main__":
    sys.exit(main())
