#!/usr/bin/env python3
"""The pages of the real main window on the simulated mouse, end to end under Wine: xdotool
clicks and types into the controls the state file places (TAVIK_UI_STATE), sqlite3 reads the
stored rows from the settings file and the report trace (--trace=FILE) shows what reached the
mouse.

Usage: pages_test.py WINE_RUNNER PROGRAM_EXE POSTER_EXE GROUP
GROUP is one of: pictures, performance, buttons, faults, text.
Exits 0 when every case of the group passed, 1 when one failed, 2 for bad usage and 77 when
the X11 peers are missing (skipped).
"""

import glob
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

import main_window_support as support
from main_window_support import MainWindow, parse_rect
from main_window_test import open_device, open_tab, wait_for_still_picture, wait_or_fail

import pointer_test_support as pointer

BUTTONS_TAB = 2
PERFORMANCE_TAB = 3
MACRO_TAB = 4
SETTINGS_TAB = 6
TEXT_TAB = 8
STATUS_CENTRE = 38
# The frame's own controls (caption, status bar, tab strip, views), outside every page.
FRAME_CONTROLS = set(range(30, 63))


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
    def inside(inner, outer):
        return (outer[0] <= inner[0] and inner[2] <= outer[2] and outer[1] <= inner[1] and
                inner[3] <= outer[3])

    area = control_rect(state, tab_page)
    boxes = []
    problems = []
    for key, value in state.items():
        if not key.startswith("rect."):
            continue
        control = int(key.split(".")[1])
        rect = parse_rect(value)
        if (rect is None or state.get(f"visible.{control}") != "1" or control == tab_page or
                control in FRAME_CONTROLS):
            continue
        if not inside(rect, area):
            problems.append(f"control {control} {rect} leaves the page area {area}")
        boxes.append((control, rect))
    for i, (first, a) in enumerate(boxes):
        for second, b in boxes[i + 1:]:
            # A part of a control (the steps of a number edit) or a layer over it (the
            # call-outs over the mouse picture) lies inside it.
            if inside(a, b) or inside(b, a):
                continue
            if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]:
                problems.append(f"controls {first} {a} and {second} {b} overlap")
    return problems


def resize_window(window, width, height, failures):
    """Sizes the window's client area and waits until it has taken the size."""
    if window.resize(width, height) != 0:
        failures.append(f"the window could not be made {width} x {height}")
        return False
    if window.wait_for_state(lambda s: s["client"] == f"{width},{height}", 10) is None:
        failures.append(f"the window did not take {width} x {height}")
        return False
    return True


def check_page_picture(window, page, golden, failures):
    """Nothing on the page overlaps or leaves it, and the window looks as its golden picture."""
    state = window.state()
    failures.extend(overlapping(state, page))
    client = parse_rect("0,0," + state.get("client", ""))
    picture = wait_for_still_picture(window, client[2], client[3])
    if picture is None:
        failures.append("the window's picture never settled")
        return
    problem = support.compare_with_golden(picture, client[2], client[3], golden)
    if problem:
        failures.append(problem)


def pictures_group(setup, cases):
    for lcid in (1033, 2052):
        with MainWindow(setup, "start.txt", lcid=lcid) as window:
            opened = []

            def open_the_device(failures):
                if open_device(window, failures):
                    opened.append(True)

            cases.run(f"{lcid}: the device opens", open_the_device)
            for tab, page in ((BUTTONS_TAB, 50), (PERFORMANCE_TAB, 51), (MACRO_TAB, 52),
                              (SETTINGS_TAB, 55), (TEXT_TAB, 54)):

                def case(failures, tab=tab, page=page):
                    if not opened:
                        failures.append("needs the device view")
                        return
                    if open_tab(window, tab, failures) is None:
                        return
                    time.sleep(0.5)
                    check_page_picture(window, page, golden_name(tab, lcid), failures)

                cases.run(f"{lcid}: tab {tab} looks as its golden picture, nothing overlaps",
                          case)

            def larger_window_keeps_every_page_apart(failures):
                if not opened or not resize_window(window, 1600, 900, failures):
                    return
                for tab, page in ((BUTTONS_TAB, 50), (PERFORMANCE_TAB, 51), (MACRO_TAB, 52),
                                  (SETTINGS_TAB, 55), (TEXT_TAB, 54)):
                    if open_tab(window, tab, failures) is None:
                        return
                    time.sleep(0.5)
                    failures.extend(f"tab {tab}: {problem}"
                                    for problem in overlapping(window.state(), page))

            cases.run(f"{lcid}: at 1600 x 900 no control of a page overlaps another",
                      larger_window_keeps_every_page_apart)


# performance: each control of the DPI and performance tab and the sleep time, from a real
# click or typed keys to the stored row and the exact report at the mouse.


def set_parameter(parameter, value, length=0x02):
    """The start of the report that sets one parameter: 06 13 <length> 00 00 <id> <value>."""
    return bytes([0x06, 0x13, length, 0x00, 0x00, parameter, value])


def dpi_stage_report(count, index, dpi):
    return bytes([0x06, 0x13, 0x05, 0x00, 0x00, 0x01, count, index, dpi & 0xFF, dpi >> 8])


def key_press(*keys):
    pointer.run("xdotool", "key", "--delay", "60", *keys)


def click_to_type(window, control):
    """A click into a field, the pointer left over the window: with no window manager on the
    display the keyboard follows the pointer."""
    def act(failures):
        rect = control_rect(window.state(), control)
        if rect is None or window.state().get(f"visible.{control}") != "1":
            failures.append(f"control {control} is not shown")
            return
        pointer.click(window.origin(), ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2))
        time.sleep(0.3)
    return act


def click_item(window, control, index):
    def act(failures):
        rect = item_rect(window.state(), control, index)
        if rect is None:
            failures.append(f"control {control} has no item {index}")
            return
        window.click(rect)
    return act


def click_control(window, control):
    def act(failures):
        rect = control_rect(window.state(), control)
        if rect is None or window.state().get(f"visible.{control}") != "1":
            failures.append(f"control {control} is not shown")
            return
        window.click(rect)
    return act


def choose_in_combo(window, combo, index):
    """Opens the drop-down list and clicks its row."""
    def act(failures):
        click_control(window, combo)(failures)
        state = window.wait_for_state(lambda s: item_rect(s, combo, index) is not None, 5)
        if state is None:
            failures.append(f"the drop-down list of {combo} shows no row {index}")
            return
        window.click(item_rect(state, combo, index))
    return act


def type_into_stage(window, stage, text):
    """Opens the stage card's value edit with a click, types the value and Enter."""
    def act(failures):
        card = item_rect(window.state(), 103, stage)
        if card is None:
            failures.append(f"no DPI card {stage}")
            return
        # The value edit lies 46 .. 66 pixels into the card, 24 .. 89 across.
        pointer.click(window.origin(), (card[0] + 56, card[1] + 56))
        time.sleep(0.4)
        key_press("ctrl+a")
        pointer.run("xdotool", "type", "--delay", "60", text)
        key_press("Return")
        time.sleep(0.3)
        window.park_pointer()
    return act


def run_setting_cases(setup, window, cases, rows):
    """Each row: name, action, [(key, stored value)], expected report start (or None: no
    report may be sent). The stored rows are read after the report reached the mouse."""
    for name, act, stored, report in rows:

        def case(failures, act=act, stored=stored, report=report):
            count = len(trace_lines(window))
            act(failures)
            if failures:
                return
            if report is None:
                time.sleep(1.5)
                sent = [r for _, d, r in trace_lines(window)[count:] if d == ">"]
                if any(r[:2] == bytes([0x06, 0x13]) for r in sent):
                    failures.append("a setting was sent: " + " ".join(r[:10].hex(" ")
                                                                   for r in sent))
            elif written_after(window, count, lambda r: r.startswith(report)) is None:
                sent = [r[:10].hex(" ") for _, d, r in trace_lines(window)[count:] if d == ">"]
                failures.append(f"no report {report.hex(' ')} ...; sent: {sent}")
            for key, value in stored:
                actual = stored_config(setup, key)
                if actual != value:
                    failures.append(f"{key} is stored as {actual!r}, expected {value!r}")

        cases.run(name, case)


def performance_group(setup, cases):
    with MainWindow(setup, "start.txt", lcid=1033, trace=True) as window:
        failures = []
        if not open_device(window, failures) or open_tab(window, PERFORMANCE_TAB,
                                                         failures) is None:
            cases.run("the performance tab opens", lambda f: f.extend(failures))
            return
        rows = [
            ("report rate 250 Hz", click_item(window, 112, 1), [("report_rate", "1")],
             set_parameter(0x02, 1)),
            ("report rate 500 Hz", click_item(window, 112, 2), [("report_rate", "2")],
             set_parameter(0x02, 2)),
            ("a DPI typed into stage 3, then Enter", type_into_stage(window, 2, "3350"),
             [("dpi_group2_value", "3350"), ("dpi_index", "2")], dpi_stage_report(6, 2, 3350)),
            ("stage 4 chosen", click_item(window, 103, 3), [("dpi_index", "3")],
             dpi_stage_report(6, 3, 3200)),
            ("a stage count of 3 keeps the current stage inside it",
             choose_in_combo(window, 107, 2), [("dpi_count", "3"), ("dpi_index", "2")],
             dpi_stage_report(3, 2, 3350)),
            ("lift-off 1.0 mm", click_control(window, 224), [("liftoff_height", "0")],
             set_parameter(0x06, 0)),
            ("sensor: angle snapping on", click_control(window, 230), [("sensor_flag", "7")],
             set_parameter(0x07, 7)),
            ("motion wake-up off", click_control(window, 235), [("move_wakeup", "0")],
             set_parameter(0x0C, 0)),
            ("standard scrolling", click_control(window, 238), [("scroll_flag", "0")],
             set_parameter(0x05, 0, length=0x04)),
            ("response time one step up", click_control_part(window, 246, right=True),
             [("button_respondtime", "2")], set_parameter(0x0A, 2)),
        ]
        run_setting_cases(setup, window, cases, rows)

        def high_speed_stays_on_over_the_cable(failures):
            before = stored_config(setup, "highspeed_mode")
            if window.state().get("value.242") != "1":
                failures.append(f"the switch shows {window.state().get('value.242')}, not on")
            count = len(trace_lines(window))
            click_control(window, 242)(failures)
            time.sleep(1.0)
            if window.state().get("value.242") != "1":
                failures.append("a click turned the switch off")
            if stored_config(setup, "highspeed_mode") != before:
                failures.append("a click changed the stored high-speed mode")
            if written_after(window, count, lambda r: r.startswith(set_parameter(0x08, 0)[:6]),
                             seconds=0.5) is not None:
                failures.append("the high-speed mode was sent")

        cases.run("the high-speed switch cannot be turned off over the cable",
                  high_speed_stays_on_over_the_cable)

        if open_tab(window, SETTINGS_TAB, []) is None:
            cases.run("the settings tab opens", lambda f: f.append("it did not"))
            return
        run_setting_cases(setup, window, cases, [
            ("sleep time 5 min", choose_in_combo(window, 269, 3), [("deep_sleep", "300")],
             bytes([0x06, 0x13, 0x05, 0x00, 0x00, 0x0B])),
        ])


def click_control_part(window, control, right):
    """A click near the right (or left) end of a control: the steps of a number edit."""
    def act(failures):
        rect = control_rect(window.state(), control)
        if rect is None:
            failures.append(f"control {control} is not placed")
            return
        x = rect[2] - 9 if right else rect[0] + 9
        pointer.click(window.origin(), (x, (rect[1] + rect[3]) // 2))
        time.sleep(0.2)
        window.park_pointer()
    return act


# buttons: a function given to a mouse button, from the clicks and keys to the stored row, the
# key table sent to the mouse and the call-out that names it.

KEY_TABLE_REPORT = bytes([0x06, 0x12])
FORWARD_BUTTON = 3  # item 3 of the mouse picture, key code 3
TYPE_ROWS = {"keyboard": 2, "macro": 3, "program": 7, "disabled": 6}


def buttons_group(setup, cases):
    with MainWindow(setup, "start.txt", lcid=1033, trace=True) as window:
        failures = []
        if not open_device(window, failures) or open_tab(window, BUTTONS_TAB, failures) is None:
            cases.run("the buttons tab opens", lambda f: f.extend(failures))
            return

        def choose(failures, type_name):
            click_item(window, 82, FORWARD_BUTTON)(failures)
            click_item(window, 69, TYPE_ROWS[type_name])(failures)

        def apply_and_check(failures, macro_type, value=None, value2=None):
            count = len(trace_lines(window))
            click_control(window, 75)(failures)
            if written_after(window, count, lambda r: r.startswith(KEY_TABLE_REPORT)) is None:
                failures.append("the key table was not sent")
            row = stored_assignment(setup, 3)
            if row is None or row[0] != macro_type:
                failures.append(f"the stored assignment is {row}, expected type {macro_type}")
                return None
            if value is not None and row[1] != value:
                failures.append(f"stored value {row[1]}, expected {value}")
            if value2 is not None and row[2] != value2:
                failures.append(f"stored modifiers {row[2]}, expected {value2}")
            shown = window.wait_for_state(
                lambda s: s.get(f"item_text.82.{FORWARD_BUTTON}") == row[4], 3)
            if shown is None:
                failures.append(f"the call-out reads "
                                f"{window.state().get(f'item_text.82.{FORWARD_BUTTON}')!r}, "
                                f"the stored function is {row[4]!r}")
            return row

        def key_captured_with_modifiers(failures):
            choose(failures, "keyboard")
            click_to_type(window, 77)(failures)
            key_press("ctrl+shift+a")
            if window.wait_for_state(lambda s: s.get("value.77") == "A", 3) is None:
                failures.append(f"the key field reads {window.state().get('value.77')!r}, "
                                "not the captured A")
            click_control(window, 78)(failures)  # Ctrl
            click_control(window, 81)(failures)  # Shift
            row = apply_and_check(failures, 2, value=4, value2=3)
            if row is not None and row[4] != "Shift + Ctrl + A":
                failures.append(f"the function reads {row[4]!r}")

        def capture_ends_on_a_click_elsewhere(failures):
            choose(failures, "keyboard")
            click_to_type(window, 77)(failures)
            click_to_type(window, 70)(failures)  # the type's heading, outside the field
            key_press("b")
            time.sleep(0.5)
            if window.state().get("value.77") not in ("", None):
                failures.append(f"a key after the capture ended still reached the field: "
                                f"{window.state().get('value.77')!r}")

        def a_macro(failures):
            # A macro recorded earlier, written by another program into the settings file.
            with sqlite3.connect(settings_file(setup)) as connection:
                connection.execute("INSERT INTO t_macro_data (name, play_type, play_times, "
                                   "delay_type, delay_time) VALUES ('Combo', 0, 1, 0, 0)")
            choose(failures, "macro")
            if window.wait_for_state(lambda s: "item_text.71.0" in s, 3) is None:
                failures.append("the macro list is empty")
                return
            apply_and_check(failures, 5)

        def a_program(failures):
            choose(failures, "program")
            # The file dialog picks the program; the field then shows its name.
            click_to_type(window, 95)(failures)
            dialog = pointer.find_window("^Open$", time.monotonic() + 15)
            if dialog is None:
                failures.append("the file dialog did not open")
                return
            pointer.run("xdotool", "mousemove", "--window", dialog, "60", "60")
            time.sleep(0.5)
            pointer.run("xdotool", "type", "--delay", "40", "C:\\windows\\notepad.exe")
            key_press("Return")
            if window.wait_for_state(lambda s: s.get("value.73") == "notepad.exe", 10) is None:
                failures.append(f"the program field reads {window.state().get('value.73')!r}")
                return
            row = apply_and_check(failures, 9)
            if row is not None and row[4] != "notepad.exe":
                failures.append(f"the program is named {row[4]!r}")

        def nothing(failures):
            choose(failures, "disabled")
            apply_and_check(failures, 8, value=1)

        for name, case in (("a key captured from ctrl+shift+a, with Ctrl and Shift",
                            key_captured_with_modifiers),
                           ("a capture ends on a click elsewhere", capture_ends_on_a_click_elsewhere),
                           ("the button set to a macro", a_macro),
                           ("the button set to launch a program", a_program),
                           ("the button set to do nothing", nothing)):
            cases.run(name, case)


# faults: a setting the mouse did not confirm is named in the status bar; a click on it
# sends it again, and the confirmed send clears it.

FAULT_AT = 15.0  # seconds after the start, as fault_later.txt says


def faults_group(setup, cases):
    with MainWindow(setup, "fault_later.txt", lcid=1033, trace=True) as window:
        failures = []
        if not open_device(window, failures) or open_tab(window, PERFORMANCE_TAB,
                                                         failures) is None:
            cases.run("the performance tab opens", lambda f: f.extend(failures))
            return
        firmware = window.state().get(f"text.{STATUS_CENTRE}", "")
        # The scenario's clock starts with the program, shortly before its first report.
        first = trace_lines(window)[0][0] / 1000.0
        time.sleep(max(0.0, first + FAULT_AT + 2.0 - time.time()))

        def unconfirmed_setting_is_named(failures):
            click_item(window, 112, 1)(failures)
            state = window.wait_for_state(
                lambda s: s.get(f"text.{STATUS_CENTRE}", "").startswith("Report rate: saved, "
                                                                         "but not applied"), 20)
            if state is None:
                failures.append(f"the status bar reads "
                                f"{window.state().get(f'text.{STATUS_CENTRE}')!r}")
            if stored_config(setup, "report_rate") != "1":
                failures.append("the report rate was not stored")

        def a_click_retries_until_the_mouse_confirms(failures):
            for attempt in range(4):
                count = len(trace_lines(window))
                click_control(window, STATUS_CENTRE)(failures)
                if written_after(window, count,
                                 lambda r: r.startswith(set_parameter(0x02, 1))) is None:
                    failures.append(f"click {attempt + 1} did not send the report rate again")
                    return
                state = window.wait_for_state(
                    lambda s: "not applied" not in s.get(f"text.{STATUS_CENTRE}", ""), 3)
                if state is not None:
                    if state.get(f"text.{STATUS_CENTRE}") != firmware:
                        failures.append(f"the status bar reads "
                                        f"{state.get(f'text.{STATUS_CENTRE}')!r}, not the "
                                        f"firmware {firmware!r} again")
                    return
            failures.append("the setting never cleared")

        cases.run("a setting the mouse did not confirm is named", unconfirmed_setting_is_named)
        cases.run("a click sends it again; the confirmed send clears it",
                  a_click_retries_until_the_mouse_confirms)


# text: snippets made, edited and saved on the text tab, their examples in the language of the
# moment, and a saved snippet typed into another program's edit field when the mouse's button
# for it is pressed.

TEXT_LIST = 162
NEW_TEXT = 163
CONTENT_EDIT = 168
SAVE_TEXT = 171
COUNTER = 172
EXAMPLE_NAMES = {1033: ["Example 1 - Blessing", "Example 1 - Customer Service"],
                 2052: ["1 \u5b9e\u4f8b - \u795d\u798f", "1 \u5b9e\u4f8b - \u5ba2\u670d"]}
SECOND_EXAMPLE = {1033: "Hello, it's my pleasure to serve you!",
                  2052: "\u60a8\u597d\uff0c\u5f88\u9ad8\u5174\u4e3a\u60a8\u670d\u52a1\uff01"}
TYPED_SNIPPET = "Thanks, see you at 8!"
# The scenario presses the button for snippet 1 this long after the start (text_typing.txt).
TYPING_PRESSES = (65.0, 95.0)


def stored_snippets(setup):
    path = settings_file(setup)
    if path is None:
        return None
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as connection:
        return connection.execute(
            "SELECT text_id, name, content FROM t_text_data ORDER BY text_id").fetchall()


def list_texts(state, control):
    texts = []
    while f"item_text.{control}.{len(texts)}" in state:
        texts.append(state[f"item_text.{control}.{len(texts)}"])
    return texts


def text_group(setup, cases):
    peer_program = os.path.join(os.path.dirname(setup.poster), "edit-peer.exe")
    with MainWindow(setup, "text_typing.txt", lcid=1033) as window:
        started = time.monotonic()
        failures = []
        if not open_device(window, failures) or open_tab(window, TEXT_TAB, failures) is None:
            cases.run("the text tab opens", lambda f: f.extend(failures))
            return

        def examples_on_a_new_store(failures):
            state = window.wait_for_state(lambda s: len(list_texts(s, TEXT_LIST)) == 2, 10)
            if state is None:
                failures.append(f"the list shows {list_texts(window.state(), TEXT_LIST)}")
                return
            if list_texts(state, TEXT_LIST) != EXAMPLE_NAMES[1033]:
                failures.append(f"the list shows {list_texts(state, TEXT_LIST)}")
            if state.get(f"value.{TEXT_LIST}") != "0":
                failures.append(f"item {state.get(f'value.{TEXT_LIST}')} is selected, not 0")
            content = state.get(f"value.{CONTENT_EDIT}", "")
            if not content.startswith("I wish you all your heart's desires"):
                failures.append(f"the content reads {content!r}")
            if state.get(f"text.{COUNTER}") != f"{len(content)}/500":
                failures.append(f"the counter reads {state.get(f'text.{COUNTER}')!r} for "
                                f"{len(content)} characters")
            stored = stored_snippets(setup)
            if [row[1] for row in stored or []] != EXAMPLE_NAMES[1033]:
                failures.append(f"the store holds {stored}")

        def examples_follow_the_language(failures):
            click_item(window, TEXT_LIST, 1)(failures)
            for lcid in (2052, 1033):
                window.set_language(lcid)
                if window.post(support.MESSAGE_LANGUAGE_CHANGED) != 0:
                    failures.append("main-window-poster could not post 2022")
                    return
                state = window.wait_for_state(
                    lambda s, lcid=lcid: s["language"] == str(lcid) and
                    list_texts(s, TEXT_LIST) == EXAMPLE_NAMES[lcid], 10)
                if state is None:
                    failures.append(f"in {lcid} the list shows "
                                    f"{list_texts(window.state(), TEXT_LIST)}")
                    continue
                # The refresh selects the first example; a click shows the second one's text.
                # The rows take clicks once they are drawn again; each click lands on another
                # point of the row, as a hand's would (Wine sends no move to the same point).
                client = parse_rect("0,0," + state.get("client", ""))
                if wait_for_still_picture(window, client[2], client[3]) is None:
                    failures.append(f"in {lcid} the window's picture never settled")
                row = item_rect(window.state(), TEXT_LIST, 1)
                if row is None:
                    failures.append(f"in {lcid} the list has no second row")
                    continue
                window.click((row[0], row[1], row[0] + (120 if lcid == 2052 else 160), row[3]))
                state = window.wait_for_state(
                    lambda s, lcid=lcid: s.get(f"value.{CONTENT_EDIT}") == SECOND_EXAMPLE[lcid], 5)
                if state is None:
                    failures.append(f"in {lcid} the second example reads "
                                    f"{window.state().get(f'value.{CONTENT_EDIT}')!r}")
            # The examples stay stored as they were made.
            names = [row[1] for row in stored_snippets(setup) or []]
            if names != EXAMPLE_NAMES[1033]:
                failures.append(f"the store's names became {names}")

        def typed_text_is_counted_and_kept_only_on_save(failures):
            click_item(window, TEXT_LIST, 0)(failures)
            before = stored_snippets(setup)
            click_to_type(window, CONTENT_EDIT)(failures)
            key_press("ctrl+a", "BackSpace")
            pointer.run("xdotool", "type", "--delay", "60", TYPED_SNIPPET)
            state = window.wait_for_state(
                lambda s: s.get(f"text.{COUNTER}") == f"{len(TYPED_SNIPPET)}/500", 5)
            if state is None:
                failures.append(f"the counter reads {window.state().get(f'text.{COUNTER}')!r}, "
                                f"not {len(TYPED_SNIPPET)}/500")
            if stored_snippets(setup) != before:
                failures.append("typing stored the content before save")
            click_control(window, SAVE_TEXT)(failures)
            time.sleep(0.5)
            stored = stored_snippets(setup) or []
            if not stored or stored[0][2] != TYPED_SNIPPET:
                failures.append(f"after save the store holds {stored}")
            if window.state().get(f"value.{CONTENT_EDIT}") != TYPED_SNIPPET:
                failures.append(f"the edit reads {window.state().get(f'value.{CONTENT_EDIT}')!r}")

        def new_snippet_is_numbered_and_empty(failures):
            click_control(window, NEW_TEXT)(failures)
            state = window.wait_for_state(lambda s: len(list_texts(s, TEXT_LIST)) == 3, 5)
            if state is None:
                failures.append(f"the list shows {list_texts(window.state(), TEXT_LIST)}")
                return
            if list_texts(state, TEXT_LIST)[2] != "3 Text" or state.get(
                    f"value.{TEXT_LIST}") != "2":
                failures.append(f"the list shows {list_texts(state, TEXT_LIST)}, selected "
                                f"{state.get(f'value.{TEXT_LIST}')}")
            if state.get(f"value.{CONTENT_EDIT}") != "" or state.get(
                    f"text.{COUNTER}") != "0/500":
                failures.append(f"the new snippet shows {state.get(f'value.{CONTENT_EDIT}')!r}"
                                f" counted {state.get(f'text.{COUNTER}')!r}")
            stored = stored_snippets(setup) or []
            if len(stored) != 3 or stored[2][1:] != ("3 Text", ""):
                failures.append(f"the store holds {stored}")

        def saved_snippet_is_typed_into_another_program(failures):
            if not os.path.exists(peer_program):
                failures.append(f"{peer_program} is missing")
                return
            folder = tempfile.mkdtemp(prefix="tavik-edit-peer-")
            output = os.path.join(folder, "typed.txt")
            peer = pointer.launch(setup.runner, peer_program, support.windows_path(setup, output))
            try:
                peer_window = pointer.find_window("^Edit Peer$", time.monotonic() + 30)
                if peer_window is None:
                    failures.append("the edit window never showed")
                    return
                # The keyboard follows the pointer: a click into the field, the pointer left
                # on it.
                pointer.click(pointer.window_origin(peer_window), (150, 70))
                typed = ""
                deadline = started + TYPING_PRESSES[-1] + 10
                while time.monotonic() < deadline:
                    try:
                        with open(output, encoding="utf-8") as file:
                            typed = file.read()
                    except OSError:
                        typed = ""
                    if typed:
                        time.sleep(1.0)
                        with open(output, encoding="utf-8") as file:
                            typed = file.read()
                        break
                    time.sleep(0.2)
                count = len(typed) // len(TYPED_SNIPPET)
                if count < 1 or typed != TYPED_SNIPPET * count:
                    failures.append(f"the edit field holds {typed!r}, not {TYPED_SNIPPET!r}")
            finally:
                with open(output + ".quit", "w", encoding="ascii"):
                    pass
                try:
                    peer.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    pointer.stop(peer)
                shutil.rmtree(folder, ignore_errors=True)
                window.park_pointer()

        for name, case in (("a new store shows the two examples, the first selected",
                            examples_on_a_new_store),
                           ("the examples follow a language switch (2022)",
                            examples_follow_the_language),
                           ("typed text is counted, and stored only on save",
                            typed_text_is_counted_and_kept_only_on_save),
                           ("a new snippet is numbered by the list and empty",
                            new_snippet_is_numbered_and_empty),
                           ("the mouse's button types the saved snippet into another program",
                            saved_snippet_is_typed_into_another_program)):
            cases.run(name, case)


GROUPS = {
    "pictures": pictures_group,
    "performance": performance_group,
    "buttons": buttons_group,
    "faults": faults_group,
    "text": text_group,
}



def main():
    return support.run_group(GROUPS, __doc__)


if __name__ == "__main__":
    sys.exit(main())
