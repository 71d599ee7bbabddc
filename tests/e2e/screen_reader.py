#!/usr/bin/python3
"""The meter as a screen reader meets it over the accessibility bus (AT-SPI).

Run by screen-reader.sh with the session's bus, display and sound server in its environment:

    screen_reader.py PRIVATE_PULSE PULSE_DIR PATIENCE

It listens as a screen reader does (a listener registered, so the toolkit sends its events),
plays tones through the private sound server and drives the dialog with xdotool, and checks:
the readouts and the lamp read as texts ("-6.0 dB", "No overload") with roles a reader
knows; a changing level is announced at a pace a person can follow; a change of tone reaches
the bus within a second; the lamp's change is announced; the settings dialog is a dialog in
which every focusable control has a role and a name, reached by Tab in the designed order;
Escape closes it. Prints one line per finding; exits 1 on the first failure.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PRIVATE_PULSE, PULSE_DIR, PATIENCE = sys.argv[1], sys.argv[2], int(sys.argv[3])

# A readout changing on every buffer may be announced twice a second, with slack for the
# trailing announcement of a burst.
MAX_ANNOUNCEMENTS_PER_SECOND = 2.5

events = []


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def note(message):
    print(message, file=sys.stderr)


def pump(seconds):
    """Handles the bus's messages (the events among them) for SECONDS."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def eventually(seconds, check):
    """Pumps until CHECK returns something true, within SECONDS stretched by the patience."""
    deadline = time.monotonic() + seconds * PATIENCE
    while True:
        try:
            result = check()
        except Exception:  # an object that went away while asked; ask again
            result = None
        if result:
            return result
        if time.monotonic() >= deadline:
            return None
        pump(0.1)


def on_event(event):
    try:
        name = event.source.name
        role = event.source.getRoleName()
    except Exception:
        name, role = "", ""
    events.append((time.monotonic(), event.type, name, role, event.detail1))


def tone(gain):
    subprocess.run([PRIVATE_PULSE, "tone", PULSE_DIR, gain], check=True)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def find(root, role, name):
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.getRoleName() == role and a.name == name)


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def meter_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == " Sonabar":
                return window
    return None


def readout_announcements(name, since):
    return [e for e in events
            if e[0] >= since and e[2] == name and
            (e[1].startswith("object:text-changed:insert") or
             e[1] == "object:property-change:accessible-value")]


def main():
    # As a screen reader does: without a listener the toolkit sends nothing.
    pyatspi.Registry.registerEventListener(
        on_event, "object:text-changed", "object:property-change:accessible-value",
        "object:state-changed:focused")

    frame = eventually(10, meter_frame)
    if frame is None:
        fail("no application on the accessibility bus shows a window \" Sonabar\"")
    if frame.getRoleName() != "frame":
        fail(f"the meter window is a \"{frame.getRoleName()}\", not a frame")
    parts = {}
    for role, name in (("label", "Left level"), ("label", "Right level"),
                       ("label", "Overload lamp")):
        part = eventually(5, lambda: find(frame, role, name))
        if part is None:
            fail(f"no {role} \"{name}\" in the meter window")
        parts[name] = part
    note("the meter window is a frame with the labels \"Left level\", \"Right level\" and"
         " \"Overload lamp\"")

    # The tone plays at -6 dBFS from the start.
    left = eventually(10, lambda: text_of(parts["Left level"]) == "-6.0 dB")
    if not left:
        fail(f"the left readout reads \"{text_of(parts['Left level'])}\", not \"-6.0 dB\"")
    if text_of(parts["Overload lamp"]) != "No overload":
        fail(f"the lamp reads \"{text_of(parts['Overload lamp'])}\", not \"No overload\"")
    value = parts["Left level"].queryValue().currentValue
    if abs(value - -6.0) > 1e-6:
        fail(f"the left readout's value is {value}, not -6.0")
    note("the left readout reads \"-6.0 dB\" (value -6.0), the lamp \"No overload\"")

    # A change of tone reaches the bus as an announcement.
    pump(1)
    changed_at = time.monotonic()
    tone("-20")
    heard = eventually(1, lambda: [e for e in readout_announcements("Left level", changed_at)])
    if not heard:
        fail("no announcement of the left readout within a second of a change of tone")
    note(f"a change of tone was announced {heard[0][0] - changed_at:.2f} s later")
    if not eventually(10, lambda: text_of(parts["Left level"]) == "-20.0 dB"):
        fail(f"the left readout reads \"{text_of(parts['Left level'])}\", not \"-20.0 dB\"")

    # A level that changes on every buffer is announced at a pace a person can follow.
    subprocess.run([PRIVATE_PULSE, "wobble", PULSE_DIR, "-12"], check=True)
    pump(1)
    start = time.monotonic()
    seen = set()
    while time.monotonic() - start < 4:
        seen.add(text_of(parts["Left level"]))
        pump(0.05)
    seconds = time.monotonic() - start
    announced = readout_announcements("Left level", start)
    text_changes = [e for e in announced if e[1].startswith("object:text-changed:insert")]
    if len(seen) < 10:
        fail(f"the wobbling tone gave only {len(seen)} different readings in {seconds:.1f} s")
    if not text_changes:
        fail("a changing readout was never announced")
    rate = len(text_changes) / seconds
    if rate > MAX_ANNOUNCEMENTS_PER_SECOND:
        fail(f"{len(text_changes)} announcements of the left readout in {seconds:.1f} s")
    note(f"a changing level: {len(seen)} readings seen, {len(text_changes)} announced in"
         f" {seconds:.1f} s")

    # The lamp's change is announced, and reads as the lamp shows.
    tone("-0.5")
    lit_at = time.monotonic()
    lit = eventually(10, lambda: [e for e in events if e[0] >= lit_at and
                                  e[2] == "Overload lamp" and
                                  e[1].startswith("object:text-changed:insert")])
    if not lit:
        fail("an overload was not announced by the lamp")
    if text_of(parts["Overload lamp"]) != "Overload":
        fail(f"the lit lamp reads \"{text_of(parts['Overload lamp'])}\"")
    note("an overload was announced; the lamp reads \"Overload\"")
    tone("-6")
    if not eventually(10, lambda: text_of(parts["Overload lamp"]) == "No overload"):
        fail("the lamp never read \"No overload\" again")

    check_dialog(frame)


def check_dialog(frame):
    meter = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^ Sonabar$"],
                           capture_output=True, text=True, check=True).stdout.split()[0]
    xdotool("mousemove", "--window", meter, "60", "200", "click", "3")
    app = frame.parent
    dialog = eventually(10, lambda: find(app, "dialog", "Sonabar"))
    if dialog is None:
        roles = [(w.getRoleName(), w.name) for w in app if w is not None]
        fail(f"a right press on the meter showed no dialog \"Sonabar\" on the bus: {roles}")
    showing = eventually(10, lambda: dialog.getState().contains(pyatspi.STATE_SHOWING))
    if not showing:
        fail("the settings dialog is not showing")

    # Every control that takes the focus has a role a reader knows and a name.
    focusable = pyatspi.findAllDescendants(
        dialog, lambda a: a is not None and a.getState().contains(pyatspi.STATE_FOCUSABLE) and
        a.getState().contains(pyatspi.STATE_SHOWING))
    if len(focusable) < 8:
        fail(f"only {len(focusable)} focusable controls in the dialog")
    for control in focusable:
        if control.getRoleName() in ("unknown", "filler", "panel") or not control.name.strip():
            fail(f"a focusable control in the dialog is a \"{control.getRoleName()}\""
                 f" named \"{control.name}\"; all: " +
                 ", ".join(f"{c.getRoleName()} \"{c.name}\"" for c in focusable))
    note("the settings dialog is a dialog; its focusable controls: " +
         ", ".join(f"{c.getRoleName()} \"{c.name}\"" for c in focusable))

    # Tab walks them in the designed order, each arrival announced with its name.
    dialog_window = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Sonabar$"],
        capture_output=True, text=True, check=True).stdout.split()[0]
    xdotool("windowfocus", "--sync", dialog_window)
    pump(0.5)
    start = time.monotonic()
    for _ in range(12):
        xdotool("key", "Tab")
        pump(0.2)
    eventually(2, lambda: len(focus_names(start)) >= 12)
    names = focus_names(start)
    expected = ["Calibration: 0 dB reference, in dB", "Yellow Segment", "Always on top",
                "Peak Hold", "Decay Rate", "1 - 7", "OK", "Input", "Meter", "LockSettings"]
    if not in_cyclic_order(names, expected):
        fail(f"Tab reached {names}, expected the cycle {expected}")
    note("Tab reached, announced: " + ", ".join(f"\"{n}\"" for n in names[:8]))

    # The drop-downs: named, read as combo boxes, their items readable.
    for name, items in (("Input", ["Default input", "Monitor of Null Output"]),
                        ("Meter", ["Sample peak", "True peak", "PPM Type I (DIN/Nordic)",
                                   "PPM Type II (BBC/EBU)"])):
        box = find(dialog, "combo box", name)
        if box is None:
            fail(f"no combo box \"{name}\" in the dialog")
        read = [row.name for child in box if child is not None and
                child.getRoleName() == "list" for row in child if row is not None]
        if read[:len(items)] != items:
            fail(f"the combo box \"{name}\" reads its items as {read}, expected {items}")
        note(f"combo box \"{name}\": " + ", ".join(f"\"{i}\"" for i in read))

    # Escape closes it as its close box does.
    xdotool("key", "Escape")
    gone = eventually(5, lambda: not dialog.getState().contains(pyatspi.STATE_SHOWING))
    if not gone:
        fail("Escape did not close the settings dialog")
    note("Escape closed the settings dialog")


def focus_names(since):
    return [e[2] for e in events
            if e[0] >= since and e[1] == "object:state-changed:focused" and e[4] == 1]


def in_cyclic_order(names, expected):
    """Whether NAMES, from somewhere in the cycle EXPECTED, follows it for a full turn."""
    if len(names) < len(expected) or names[0] not in expected:
        return False
    first = expected.index(names[0])
    turn = expected[first:] + expected[:first]
    return names[:len(turn)] == turn


if __name__ == "__main__":
    main()
    print("PASS")
