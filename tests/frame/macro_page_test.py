#!/usr/bin/env python3
"""The macros tab of the real main window on the simulated mouse, end to end under Wine:
recording from xdotool's keyboard and pointer, the list's pop-up menu and in-place rename, the
macro files through Wine's real file dialogs, and the memory meter. The stored rows are read
with sqlite3 and the macro image the mouse received is read back from the report trace.

Usage: macro_page_test.py WINE_RUNNER PROGRAM_EXE POSTER_EXE GROUP
GROUP is one of: macros, disconnect. Exits 0 when every case passed, 1 when one failed, 2 for bad usage and 77
when the X11 peers are missing (skipped).
"""

import os
import sqlite3
import sys
import tempfile
import time

import main_window_support as support
from main_window_support import MainWindow, parse_rect
from main_window_test import open_device, open_tab, wait_or_fail
from dialogs_test import choose_file, click_screen, geometry
from pages_test import click_control, control_rect, item_rect, settings_file, trace_lines

import pointer_test_support as pointer

MACRO_TAB = 4
MACRO_LIST = 119
NEW_MACRO = 120
IMPORT = 121
EXPORT = 122
EVENT_LIST = 131
RECORD = 138
NO_DELAY = 140
FIXED_DELAY = 142
FIXED_DELAY_FIELD = 144
INSERT_WHEEL = 150
INSERT = 155
EVENTS_HEADING = 1202
COUNTER = 1203
MEMORY_METER = 1204
MESSAGE_BOX = "MessageBox"

MENU_ITEM_HEIGHT = 25  # MenuWnd's rows, below its 6-pixel margin
MENU_OFFSET = 2        # the menu opens this far right of and below the pointer
IMAGE_TABLE = 64
MAX_IMAGE = 4000


def type_keys(text, delay=120):
    pointer.run("xdotool", "type", "--delay", str(delay), text)


def events(state):
    """The event list's rows as (text, type, key, delay)."""
    rows = []
    index = 0
    while f"item_text.{EVENT_LIST}.{index}" in state:
        text, kind, key, delay = state[f"item_text.{EVENT_LIST}.{index}"].rsplit("|", 3)
        rows.append((text, int(kind), int(key), int(delay)))
        index += 1
    return rows


def macro_names(state):
    names = []
    while f"item_text.{MACRO_LIST}.{len(names)}" in state:
        names.append(state[f"item_text.{MACRO_LIST}.{len(names)}"])
    return names


def query(setup, sql, arguments=()):
    with sqlite3.connect(f"file:{settings_file(setup)}?mode=ro", uri=True) as connection:
        return connection.execute(sql, arguments).fetchall()


def stored_events(setup, name):
    return query(setup, "SELECT r.type, r.value, r.delay_time, r.desc FROM t_macrorecord r "
                 "JOIN t_macro_data m ON m.macro_id = r.macro_id WHERE m.name = ? "
                 "ORDER BY r.record_index", (name,))


# The image the mouse keeps, encoded here from the stored rows as the mouse's firmware reads
# it: key and button events carry the delay of the event before them (10 for the first).

def key_usage(virtual_key):
    if 65 <= virtual_key <= 90:
        return virtual_key - 65 + 4
    raise ValueError(f"no usage for virtual key {virtual_key} in this test")


def encode_macro(rows):
    encoded = bytearray()
    running = 10
    for kind, value, delay, _ in rows:
        if kind in (2, 3):
            code = (0x42 if kind == 2 else 0x02, key_usage(value))
        elif kind in (4, 5):
            code = (0x43 if kind == 4 else 0x03, value & 0xFF)
        elif kind in (6, 7):
            encoded += bytes([0, 0, 0x44, 0x01 if kind == 6 else 0xFF])
            continue
        else:
            raise ValueError(f"event type {kind} is not made by this test")
        encoded += bytes([running & 0xFF, running >> 8, code[0], code[1]])
        running = delay
    end = min(max(running, 10), 10000)
    encoded += bytes([end & 0xFF, end >> 8, 0x83, 0x01, 0, 0, 0, 0])
    return bytes(encoded)


def expected_image(setup):
    macros = query(setup, "SELECT macro_id, name FROM t_macro_data ORDER BY macro_id")
    image = bytearray(IMAGE_TABLE)
    for position, (_, name) in enumerate(macros[:32]):
        encoded = encode_macro(stored_events(setup, name))
        if len(image) + len(encoded) > MAX_IMAGE:
            break
        image[2 * position] = len(image) & 0xFF
        image[2 * position + 1] = len(image) >> 8
        image += encoded
    return bytes(image)


def uploaded_image(window, after, seconds=15):
    """The last whole macro image written after trace line `after`: chunks 06 31 <length>
    <offset>, the one shorter than 59 bytes ending it."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        image = None
        last = None
        for _, direction, report in trace_lines(window)[after:]:
            if direction != ">" or report[:2] != bytes([0x06, 0x31]):
                continue
            length, offset = report[2], report[3] | (report[4] << 8)
            if offset == 0:
                image = bytearray()
            if image is None or offset != len(image):
                continue
            image += report[5:5 + length]
            if length < 59:
                last = bytes(image)
                image = None
        if last is not None:
            return last
        time.sleep(0.2)
    return None


def close_message(window, failures):
    """Closes the open message box with its button; its text is not checked here."""
    box = support.find_top_level(MESSAGE_BOX, 10)
    if box is None:
        failures.append("no message box opened")
        return
    x, y, width, height = geometry(box)
    click_screen((x + width // 2, y + height - 32))
    wait_or_fail(window, lambda s: s["message_box"] == "0", "the message closed", failures)


def record(window, failures, act):
    """Record, `act`, stop; the events shown afterwards."""
    click_control(window, RECORD)(failures)
    if wait_or_fail(window, lambda s: s.get(f"text.{RECORD}") == "Stop", "recording started",
                    failures) is None:
        return []
    # Keys go to the window under the pointer: the events heading, which does nothing.
    heading = control_rect(window.state(), EVENTS_HEADING)
    pointer.move(window.origin(), support.centre(heading), settle=0.3)
    act()
    time.sleep(0.5)
    if window.state().get(f"text.{RECORD}") == "Stop":
        click_control(window, RECORD)(failures)
    state = wait_or_fail(window, lambda s: s.get(f"text.{RECORD}") == "Record",
                         "recording stopped", failures)
    return events(state) if state else []


def new_macro(window, failures):
    count = len(macro_names(window.state()))
    click_control(window, NEW_MACRO)(failures)
    state = wait_or_fail(window, lambda s: len(macro_names(s)) == count + 1, "a new macro",
                         failures)
    return macro_names(state)[-1] if state else None


def macros_group(setup, cases):
    folder = tempfile.mkdtemp(prefix="tavik-macros-")
    exported = os.path.join(folder, "macro.xml")
    again = os.path.join(folder, "again.xml")
    with MainWindow(setup, "start.txt", lcid=1033, trace=True) as window:
        failures = []
        if not open_device(window, failures) or open_tab(window, MACRO_TAB, failures) is None:
            cases.run("the macros tab opens", lambda f: f.extend(failures))
            return

        def record_typed_keys_and_a_click(failures):
            name = new_macro(window, failures)
            if name != "Macro 1":
                failures.append(f"the new macro is named {name!r}")
            count = len(trace_lines(window))

            def act():
                type_keys("abc")
                time.sleep(0.3)
                pointer.run("xdotool", "click", "1")

            shown = record(window, failures, act)
            kinds = [(kind, key) for _, kind, key, _ in shown]
            if kinds != [(2, 65), (3, 65), (2, 66), (3, 66), (2, 67), (3, 67), (4, 1), (5, 1)]:
                failures.append(f"the list shows {shown}")
                return
            if shown[-1][3] != 10 or not all(delay > 0 for _, _, _, delay in shown[:-1]):
                failures.append(f"measured delays missing: {[d for *_, d in shown]}")
            if window.state().get(f"text.{COUNTER}") != "8/200":
                failures.append(f"the counter reads {window.state().get(f'text.{COUNTER}')!r}")
            stored = stored_events(setup, "Macro 1")
            if [(t, v, d) for t, v, d, _ in stored] != [(t, k, d) for _, t, k, d in shown]:
                failures.append(f"stored {stored}, shown {shown}")
            image = uploaded_image(window, count)
            if image is None:
                failures.append("no macro image reached the mouse")
            elif image != expected_image(setup):
                failures.append(f"the mouse got {image.hex(' ')}, expected "
                                f"{expected_image(setup).hex(' ')}")

        def no_delays_fixed_delays_and_a_held_key(failures):
            new_macro(window, failures)
            click_control(window, NO_DELAY)(failures)
            shown = record(window, failures, lambda: type_keys("ab"))
            if [d for *_, d in shown] != [10, 10, 10, 10]:
                failures.append(f"without delays the list shows {shown}")
            new_macro(window, failures)
            click_control(window, FIXED_DELAY)(failures)
            field = control_rect(window.state(), FIXED_DELAY_FIELD)
            pointer.click(window.origin(), support.centre(field))
            time.sleep(0.3)
            pointer.run("xdotool", "key", "ctrl+a")
            type_keys("250", delay=60)
            pointer.run("xdotool", "key", "Return")
            if wait_or_fail(window, lambda s: s.get(f"value.{FIXED_DELAY_FIELD}") == "250",
                            "the fixed delay 250", failures) is None:
                return
            shown = record(window, failures, lambda: type_keys("ab"))
            if [d for *_, d in shown] != [250, 250, 250, 10]:
                failures.append(f"with a fixed delay the list shows {shown}")
            new_macro(window, failures)
            click_control(window, NO_DELAY)(failures)

            def click_a_tab_then_hold():
                # The tabs are disabled while recording: the click is only recorded.
                tab = parse_rect(window.state().get("tab_item.2"))
                pointer.click(window.origin(), support.centre(tab))
                time.sleep(0.5)
                if window.state().get("tab") != str(MACRO_TAB):
                    failures.append("a click on a tab left the recording page")
                heading = control_rect(window.state(), EVENTS_HEADING)
                pointer.move(window.origin(), support.centre(heading), settle=0.3)
                pointer.run("xdotool", "keydown", "x")
                time.sleep(1.5)
                pointer.run("xdotool", "keyup", "x")

            shown = record(window, failures, click_a_tab_then_hold)
            if [(t, k) for _, t, k, _ in shown] != [(4, 1), (5, 1), (2, 88), (3, 88)]:
                failures.append(f"a click and a held key gave {shown}")

        def the_200th_event_ends_the_recording(failures):
            new_macro(window, failures)
            click_control(window, NO_DELAY)(failures)
            click_control(window, RECORD)(failures)
            heading = control_rect(window.state(), EVENTS_HEADING)
            pointer.move(window.origin(), support.centre(heading), settle=0.3)
            type_keys("abcdefghij" * 11, delay=15)
            state = wait_or_fail(window, lambda s: s.get(f"text.{RECORD}") == "Record",
                                 "the recording ending by itself", failures)
            if state is None:
                return
            if len(events(state)) != 200 or state.get(f"text.{COUNTER}") != "200/200":
                failures.append(f"{len(events(state))} events, counter "
                                f"{state.get(f'text.{COUNTER}')!r}")
            click_control(window, RECORD)(failures)
            if wait_or_fail(window, lambda s: s["message_box"] == "1",
                            "the 200-event message", failures) is not None:
                close_message(window, failures)
            if window.state().get(f"text.{RECORD}") != "Record":
                failures.append("a full macro started recording")

        def menu_copies_and_deletes_and_rename(failures):
            first = item_rect(window.state(), MACRO_LIST, 0)
            if first is None:
                failures.append("no first macro")
                return

            def menu_command(row, entry):
                rect = item_rect(window.state(), MACRO_LIST, row)
                point = (rect[2] - 27, (rect[1] + rect[3]) // 2)
                pointer.click(window.origin(), point)
                time.sleep(0.8)
                origin = window.origin()
                x = origin[0] + point[0] + MENU_OFFSET + 30
                y = origin[1] + point[1] + MENU_OFFSET + 6 + MENU_ITEM_HEIGHT * entry + 12
                click_screen((x, y))
                window.park_pointer()

            count = len(macro_names(window.state()))
            menu_command(0, 0)
            state = wait_or_fail(window, lambda s: len(macro_names(s)) == count + 1,
                                 "a copy in the list", failures)
            if state is None:
                return
            if macro_names(state)[-1] != "Macro 1 Copy":
                failures.append(f"the copy is named {macro_names(state)[-1]!r}")
            if stored_events(setup, "Macro 1 Copy") != stored_events(setup, "Macro 1"):
                failures.append("the copy's events differ")
            menu_command(count, 1)
            if wait_or_fail(window, lambda s: len(macro_names(s)) == count,
                            "the copy deleted", failures) is None:
                return
            if query(setup, "SELECT count(*) FROM t_macro_data WHERE name = 'Macro 1 Copy'")[0][0]:
                failures.append("the deleted copy is still stored")
            # Double-click renames in place.
            rect = item_rect(window.state(), MACRO_LIST, 1)
            pointer.click(window.origin(), (rect[0] + 40, (rect[1] + rect[3]) // 2), repeat=2)
            time.sleep(0.5)
            pointer.run("xdotool", "key", "ctrl+a")
            type_keys("Burst", delay=60)
            pointer.run("xdotool", "key", "Return")
            if wait_or_fail(window, lambda s: macro_names(s)[1:2] == ["Burst"],
                            "the rename", failures) is None:
                return
            if not query(setup, "SELECT macro_id FROM t_macro_data WHERE name = 'Burst'"):
                failures.append("the new name is not stored")

        def export_then_import_round_trip(failures):
            rect = item_rect(window.state(), MACRO_LIST, 0)
            window.click(rect)
            click_control(window, EXPORT)(failures)
            if not choose_file("Save As", support.windows_path(setup, exported), failures):
                return
            count = len(macro_names(window.state()))
            click_control(window, IMPORT)(failures)
            if not choose_file("Open", support.windows_path(setup, exported), failures):
                return
            state = wait_or_fail(window, lambda s: len(macro_names(s)) == count + 1,
                                 "the imported macro in the list", failures)
            if state is None:
                return
            imported = macro_names(state)[-1]
            if imported != "Macro 1 \u5bfc\u5165":
                failures.append(f"the import is named {imported!r}")
            if stored_events(setup, imported) != stored_events(setup, "Macro 1"):
                failures.append("the imported events differ from the exported macro's")
            click_control(window, EXPORT)(failures)
            if not choose_file("Save As", support.windows_path(setup, again), failures):
                return
            time.sleep(0.5)
            with open(exported, "rb") as file:
                first = file.read()
            with open(again, "rb") as file:
                second = file.read()
            if second != first.replace(b'macro_name="Macro 1"',
                                       'macro_name="Macro 1 \u5bfc\u5165"'.encode()):
                failures.append("the file of the imported macro is not the exported one")

        def memory_meter_and_a_refused_insert(failures):
            # A filler written by another program leaves room for one more event of 4 bytes.
            used = IMAGE_TABLE + sum(
                4 * len(stored_events(setup, name)) + 8
                for _, name in query(setup, "SELECT macro_id, name FROM t_macro_data "
                                     "ORDER BY macro_id"))
            filler = (MAX_IMAGE - 4 - used - 8) // 4
            with sqlite3.connect(settings_file(setup)) as connection:
                cursor = connection.execute(
                    "INSERT INTO t_macro_data (name, play_type, play_times, delay_type, "
                    "delay_time) VALUES ('Filler', 0, 1, 0, 10)")
                connection.executemany(
                    "INSERT INTO t_macrorecord (macro_id, record_index, type, value, "
                    "delay_time, desc) VALUES (?, ?, ?, 65, 10, 'A')",
                    [(cursor.lastrowid, i, 2 + i % 2) for i in range(filler)])
            window.click(item_rect(window.state(), MACRO_LIST, 0))
            state = wait_or_fail(
                window, lambda s: s.get(f"text.{MEMORY_METER}", "").startswith(
                    "Mouse memory: 3996 of 4000 bytes"), "the meter near 4000 bytes", failures)
            if state is None:
                failures.append(f"the meter reads {window.state().get(f'text.{MEMORY_METER}')!r}")
                return
            before = events(state)
            click_control(window, INSERT_WHEEL)(failures)
            click_control(window, INSERT)(failures)
            state = window.wait_for_state(lambda s: len(events(s)) == len(before) + 1, 5)
            if state is None:
                failures.append("one wheel event (4 bytes) was not taken")
                return
            if not state.get(f"text.{MEMORY_METER}", "").startswith(
                    "Mouse memory: 4000 of 4000 bytes"):
                failures.append(f"the meter reads {state.get(f'text.{MEMORY_METER}')!r}")
            # A second one would push the filler out of the image: refused.
            click_control(window, INSERT)(failures)
            if wait_or_fail(window, lambda s: s["message_box"] == "1",
                            "the memory-full message", failures) is None:
                return
            close_message(window, failures)
            if len(events(window.state())) != len(before) + 1:
                failures.append("the refused event was added")

        for name, case in (
                ("recording abc and a click: measured delays, stored, image at the mouse",
                 record_typed_keys_and_a_click),
                ("no delays, a fixed delay; a held key gives one down event and the tabs stay "
                 "shut while recording",
                 no_delays_fixed_delays_and_a_held_key),
                ("the 200th event ends the recording", the_200th_event_ends_the_recording),
                ("the list's menu copies and deletes; a double click renames",
                 menu_copies_and_deletes_and_rename),
                ("export, then import through the file dialogs, round trip",
                 export_then_import_round_trip),
                ("the memory meter near 4000 bytes; an event past it refused",
                 memory_meter_and_a_refused_insert)):
            cases.run(name, case)


# disconnect: the mouse goes while a recording runs (unplug_late.txt pulls both ways out 18 s
# after the start): the recording ends, keeps what it recorded and captures nothing more.

UNPLUG_AT = 18.0


def disconnect_group(setup, cases):
    with MainWindow(setup, "unplug_late.txt", lcid=1033, trace=True) as window:

        def a_disconnect_ends_the_recording_and_keeps_it(failures):
            if not open_device(window, failures) or open_tab(window, MACRO_TAB,
                                                             failures) is None:
                return
            new_macro(window, failures)
            click_control(window, NO_DELAY)(failures)
            click_control(window, RECORD)(failures)
            if wait_or_fail(window, lambda s: s.get(f"text.{RECORD}") == "Stop",
                            "recording started", failures) is None:
                return
            heading = control_rect(window.state(), EVENTS_HEADING)
            pointer.move(window.origin(), support.centre(heading), settle=0.3)
            type_keys("ab")
            first = trace_lines(window)[0][0] / 1000.0
            if time.time() > first + UNPLUG_AT - 1.0:
                failures.append("the mouse went before the keys were typed: the case could "
                                "not be played")
                return
            if wait_or_fail(window, lambda s: s["view"] == "no-connection",
                            "the no-connection view", failures, seconds=30) is None:
                return
            state = wait_or_fail(window, lambda s: s.get(f"text.{RECORD}") == "Record",
                                 "the recording ended", failures)
            if state is None:
                return
            kept = stored_events(setup, "Macro 1")
            if [(t, v, d) for t, v, d, _ in kept] != [(2, 65, 10), (3, 65, 10), (2, 66, 10),
                                                       (3, 66, 10)]:
                failures.append(f"the store keeps {kept}")
            # No capture is left: keys typed now reach nothing.
            type_keys("cd")
            time.sleep(1.0)
            if len(events(window.state())) != 4 or stored_events(setup, "Macro 1") != kept:
                failures.append(f"keys after the disconnect were recorded: "
                                f"{events(window.state())}")

        cases.run("a disconnect ends the recording, keeps it and captures nothing more",
                  a_disconnect_ends_the_recording_and_keeps_it)


GROUPS = {"macros": macros_group, "disconnect": disconnect_group}


def main():
    return support.run_group(GROUPS, __doc__)


if __name__ == "__main__":
    sys.exit(main())
