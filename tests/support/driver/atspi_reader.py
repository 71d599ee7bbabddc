#!/usr/bin/python3
"""What a screen reader on Linux reads of the control at a point of the screen, asked over
the accessibility bus (AT-SPI) as Orca asks when it reviews the screen: the application by
its process, then from its window down to the innermost object at the point.

    atspi_reader.py PID X Y

Prints one JSON object: the control's name, role name, text (what a reader speaks as its
content) and, for a drop-down, the names of the rows of its list. Exits 1 when the
application or the control cannot be found within a few seconds.
"""

import json
import sys
import time

import pyatspi

PID, X, Y = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def control_at(app):
    for window in app:
        if window is None or not window.queryComponent().contains(X, Y, pyatspi.DESKTOP_COORDS):
            continue
        found = window
        while True:
            inner = found.queryComponent().getAccessibleAtPoint(X, Y, pyatspi.DESKTOP_COORDS)
            if inner is None or inner == found:
                return found
            found = inner
    return None


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return ""
    return text.getText(0, text.characterCount)


def items_of(accessible):
    return [row.name for child in accessible if child is not None and
            child.getRoleName() == "list" for row in child if row is not None]


def main():
    # The application registers with the bus as it starts: ask again for a while.
    deadline = time.monotonic() + 10
    control = None
    while control is None and time.monotonic() < deadline:
        app = application()
        control = control_at(app) if app is not None else None
        if control is None:
            time.sleep(0.1)
    if control is None:
        print(f"nothing at {X},{Y} of process {PID} on the accessibility bus", file=sys.stderr)
        sys.exit(1)
    print(json.dumps({"name": control.name, "role": control.getRoleName(),
                      "text": text_of(control), "items": items_of(control)}))


if __name__ == "__main__":
    main()
