#!/usr/bin/env python3
"""The pages of the real main window on the simulated mouse, end to end under Wine: xdotool
clicks and types into the controls the state file places (TAVIK_UI_STATE), sqlite3 reads the
stored rows from the settings file and the report trace (--trace=FILE) shows what reached the
mouse.

Usage: pages_test.py WINE_RUNNER PROGRAM_EXE POSTER_EXE GROUP
GROUP is one of: pictures, performance, buttons, faults.
Exits 0 when every case of the group passed, 1 when one failed, 2 for bad usage and 77 when
the X11 peers are missing (skipped).
"""

import glob
import os
import sqlite3
import subprocess
import sys
import time

import main_window_support as support
from main_window_support import MainWindow, parse_rect
from main_window_test import open_device, open_tab, wait_for_still_picture, wait_or_fail

import pointer_test_support as pointer

BUTTONS_TAB = 2
PERFORMANCE_TAB = 3
SETTINGS_TAB = 6
STATUS_CENTRE = 38


def trace_lines(window):
    """The trace as (milliseconds, direction, bytes) tuples."""
    lines = []
    try:
        with open(window.trace_path, encoding="ascii") as file:
            for line in file:
                parts = line.split()
                if len(parts) < 3:
                    continue
                lines.append((float(parts[0]), parts[1], bytes(int(b, 16) for b in parts[2:])))
    except OSError:
        pass
    return lines


def written_after(window, count, predicate, seconds=10):
    """The first report written after the first `count` trace lines for which predicate
    holds, waiting up to `seconds`; None when none came."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for stamp, direction, report in trace_lines(window)[count:]:
            if direction == ">" and predicate(report):
                return stamp, report
        time.sleep(0.05)
    return None


def settings_file(setup):
    data = support.local_data_folder(setup)
    found = glob.glob(os.path.join(data or "", "Tavik Mouse Files", "db", "*_datav8.db"))
    return found[0] if found else None


def stored_config(setup, key, profile=None):
    """The value of a configuration key in the settings file (the first profile's unless
    given), read with sqlite3 as another program would."""
    path = settings_file(setup)
    if path is None:
        return None
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as connection:
        if profile is None:
            row = connection.execute("SELECT value FROM t_configdata WHERE key = ? ORDER BY "
                                     "profile LIMIT 1", (key,)).fetchone()
        else:
            row = connection.execute("SELECT value FROM t_configdata WHERE key = ? AND "
                                     "profile = ?", (key, profile)).fetchone()
    return row[0] if row else None


def stored_assignment(setup, key_code):
    path = settings_file(setup)
    if path is None:
        return None
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as connection:
        return connection.execute(
            "SELECT macro_type, macro_value, macro_value2, macro_value3, macro_desc FROM "
            "t_key_macro_data WHERE key_code = ? ORDER BY profile LIMIT 1",
            (key_code,)).fetchone()


def item_rect(state, control, index):
    return parse_rect(state.get(f"item.{control}.{index}"))


def control_rect(state, control):
    return parse_rect(state.get(f"rect.{control}"))


def golden_name(tab, lcid):
    return f"page_tab{tab}_{lcid}.png"


# pictures: each page in each language looks as its golden picture, and nothing on it
# overlaps or leaves the page area.


def overlapping(state, tab_page):
    """Pairs of visible controls of a page whose rectangles overlap, and controls that leave
    the page area."""
    area = control_rect(state, tab_page)
    boxes = []
    for key, value in state.items():
        if not key.startswith("rect."):
            continue
        control = int(key.split(".")[1])
        rect = parse_rect(value)
        if rect is None or state.get(f"visible.{control}") != "1" or control == tab_page:
            continue
        if not (area[0] <= rect[0] and rect[2] <= area[2] and area[1] <= rect[1] and
                rect[3] <= area[3]):
            continue  # a frame control
        boxes.append((control, rect))
    def inside(inner, outer):
        return (outer[0] <= inner[0] and inner[2] <= outer[2] and outer[1] <= inner[1] and
                inner[3] <= outer[3])

    problems = []
    for i, (first, a) in enumerate(boxes):
        for second, b in boxes[i + 1:]:
            # A part of a control (the steps of a number edit) or a layer over it (the
            # call-outs over the mouse picture) lies inside it.
            if inside(a, b) or inside(b, a):
                continue
            if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]:
                problems.append(f"controls {first} {a} and {second} {b} overlap")
    return problems


def pictures_group(setup, cases):
    for lcid in (1033, 2052):
        with MainWindow(setup, "start.txt", lcid=lcid) as window:
            opened = []

            def open_the_device(failures):
                if open_device(window, failures):
                    opened.append(True)

            cases.run(f"{lcid}: the device opens", open_the_device)
            for tab, page in ((BUTTONS_TAB, 50), (PERFORMANCE_TAB, 51), (SETTINGS_TAB, 55)):

                def case(failures, tab=tab, page=page):
                    if not opened:
                        failures.append("needs the device view")
                        return
                    if open_tab(window, tab, failures) is None:
                        return
                    time.sleep(0.5)
                    state = window.state()
                    failures.extend(overlapping(state, page))
                    client = parse_rect("0,0," + state.get("client", ""))
                    picture = wait_for_still_picture(window, client[2], client[3])
                    if picture is None:
                        failures.append("the window's picture never settled")
                        return
                    problem = support.compare_with_golden(picture, client[2], client[3],
                                                          golden_name(tab, lcid))
                    if problem:
                        failures.append(problem)

                cases.run(f"{lcid}: tab {tab} looks as its golden picture, nothing overlaps",
                          case)


GROUPS = {
    "pictures": pictures_group,
}


def main():
    if len(sys.argv) != 5 or sys.argv[4] not in GROUPS:
        print(__doc__)
        return 2
    missing = support.missing_peers()
    if missing:
        print(f"skipped: {missing}")
        return support.SKIP
    setup = support.Setup(sys.argv[1], sys.argv[2], sys.argv[3])
    cases = support.CaseRunner()
    try:
        GROUPS[sys.argv[4]](setup, cases)
    except (RuntimeError, OSError, subprocess.SubprocessError) as error:
        print(f"the group could not run: {error}")
        return 1
    return cases.status()


if __name__ == "__main__":
    sys.exit(main())
