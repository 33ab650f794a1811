#!/usr/bin/python3
"""Finds one control of the running program by its accessible name and acts
on it, for the shell scripts (lib.sh wraps each verb).

Usage: atspi_act.py VERB PID WINDOW [CONTAINER...] CONTROL

PID is the program's process, WINDOW the title of one of its windows; each
CONTAINER narrows the search to the showing object of that name (a panel),
and CONTROL names the one showing control or picture (not a label) meant there, the
outermost where a control holds another of its name. VERB:
  press   runs the control's press action, as a switch or a reader does;
  focus   gives it the keyboard focus and waits until it has it;
  box     prints its extents on the screen: X Y WIDTH HEIGHT;
  where   prints its extents in its window's client area: X Y WIDTH HEIGHT.
Fails (status 1, the reason on standard error) when the program, the window
or exactly one such control is not found within E2E_PATIENCE seconds.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_names import (Failure, descendants, focus, fresh, press, showing,  # noqa: E402
                         wait_for, window)

import pyatspi  # noqa: E402

# What a person acts on or looks at; labels are left out, as a heading reads
# as the control it heads.
CONTROLS = (pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_COMBO_BOX,
            pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_LIST,
            pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_IMAGE)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)

    def probe():
        for app in fresh(desktop):
            if app is not None and app.get_process_id() == pid:
                return app
        return None
    return wait_for("process %d on the accessibility bus" % pid, probe)


def find(pid, title, path):
    """The window titled `title` and its control at the end of `path`."""
    top = root = window(application(pid), title)
    where = "'%s'" % title
    for container in path[:-1]:
        root = only(where, container, lambda: descendants(root, name=container))
        where = "'%s' of %s" % (container, where)
    control = path[-1]
    return top, only(where, control, lambda: outermost([a for a in descendants(root, name=control)
                                                   if a.getRole() in CONTROLS]))


def outermost(found):
    """The objects of `found` inside none of the others: a list and the field
    it holds share its name, and the list is meant."""
    def inside_another(a):
        parent = a.parent
        while parent is not None:
            if any(parent == b for b in found):
                return True
            parent = parent.parent
        return False
    return [a for a in found if not inside_another(a)]


def only(where, name, probe):
    found = wait_for("'%s' in %s" % (name, where), probe)
    if len(found) != 1:
        raise Failure("%d objects named '%s' in %s" % (len(found), name, where))
    return found[0]


def box(_, control):
    extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(extents.x, extents.y, extents.width, extents.height)


def where(top, control):
    # Taken from the screen's extents: the toolkit's window coordinates get
    # the size wrong (the window's place added to it).
    extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    origin = top.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(extents.x - origin.x, extents.y - origin.y, extents.width, extents.height)


VERBS = {
    "press": lambda _, control: press(control),
    "focus": lambda _, control: focus(control),
    "box": box,
    "where": where,
}


def main():
    if len(sys.argv) < 5 or sys.argv[1] not in VERBS:
        sys.exit(__doc__)
    verb, pid, title, path = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    try:
        top, control = find(pid, title, path)
        if not showing(control):
            raise Failure("'%s' is not showing" % control.name)
        VERBS[verb](top, control)
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
