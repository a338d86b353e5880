#!/usr/bin/env python3
"""The lighting tab of the real main window on the simulated mouse, end to end under Wine:
xdotool clicks and drags the controls the state file places (TAVIK_UI_STATE), sqlite3 reads
the light rows from the settings file and the report trace (--trace=FILE) shows what reached
the mouse.

Usage: light_page_test.py WINE_RUNNER PROGRAM_EXE POSTER_EXE GROUP
GROUP is one of: pictures, settings.
Exits 0 when every case of the group passed, 1 when one failed, 2 for bad usage and 77 when
the X11 peers are missing (skipped).
"""

import sqlite3
import sys
import time

import main_window_support as support
from main_window_support import MainWindow, parse_rect
from main_window_test import (message_box_point, open_device, open_reset_question, open_tab,
                              watch_wait_dialog)
from pages_test import (check_page_picture, click_control, control_rect,
                        overlapping, resize_window, settings_file, stored_config, trace_lines,
                        written_after)
from dialogs_test import (PROFILE_DIALOG, answer, click_screen, dialog_gone, dialog_point,
                          open_dialog, open_profile_dialog, row_point)

import pointer_test_support as pointer

LIGHT_TAB = 5
LIGHT_PAGE = 53
MODES = 178
CLOSE_LIGHT = 179
RESTORE = 183
BRIGHTNESS = 186
SPEED = 189
FIRST_SLOT = 200
MULTICOLOUR = 208
PALETTE = 210
SEND_LIGHT_JOB = 9
SEND_CLOSE_LIGHT_JOB = 20
PALETTE_DIALOG = "PaletteDlg"
PALETTE_CLOSE = 31
PALETTE_FIRST_PRESET = 40
PALETTE_OK = 48
BLUE = 16711680
MESSAGE_BOX = "MessageBox"

# What the page shows for each mode of a fresh profile: its capability bits decide.
MODE_VISIBILITY = {
    0: {CLOSE_LIGHT: "0", BRIGHTNESS: "0", SPEED: "0", FIRST_SLOT: "0", PALETTE: "0"},
    1: {CLOSE_LIGHT: "1", BRIGHTNESS: "1", SPEED: "1", FIRST_SLOT: "1", PALETTE: "0"},
    2: {CLOSE_LIGHT: "1", BRIGHTNESS: "1", SPEED: "1", FIRST_SLOT: "0", PALETTE: "0"},
    3: {CLOSE_LIGHT: "1", BRIGHTNESS: "1", SPEED: "0", FIRST_SLOT: "1", PALETTE: "1"},
}

LIGHT_COLUMNS = ("mode, brightness, speed, direction, colorful, colorindex, config_func, status, "
                 "reserved, " + ", ".join(f"color_value{n}" for n in range(1, 9)))


def light_rows(setup, profile=1):
    """The light rows of a profile by mode, each as a dict of its columns."""
    path = settings_file(setup)
    if path is None:
        return {}
    names = [name.strip() for name in LIGHT_COLUMNS.split(",")]
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as connection:
        rows = connection.execute(
            f"SELECT {LIGHT_COLUMNS} FROM t_light_data WHERE profile = ? ORDER BY mode",
            (profile,)).fetchall()
    return {row[0]: dict(zip(names, row)) for row in rows}


def light_report(row):
    """The 64-byte write-block report that carries a light row to the mouse."""
    report = bytearray(64)
    report[0:7] = bytes([0x06, 0x21, 0x20, 0x00, 0x00, 0x01, row["mode"]])
    report[7] = row["brightness"] & 0xFF
    report[8] = (256 - row["speed"]) & 0xFF
    report[9] = row["direction"] & 0xFF
    report[10] = row["colorful"] & 0xFF
    report[11] = row["colorindex"] & 0xFF
    report[12] = 1 if row["config_func"] == 0 else 0
    for n in range(8):
        colour = row[f"color_value{n + 1}"]
        report[13 + 3 * n:16 + 3 * n] = bytes([colour & 0xFF, (colour >> 8) & 0xFF,
                                               (colour >> 16) & 0xFF])
    return bytes(report)


def is_light_report(report):
    return report[:6] == bytes([0x06, 0x21, 0x20, 0x00, 0x00, 0x01])


def light_reports(window, since=0):
    return [(stamp, report) for stamp, direction, report in trace_lines(window)[since:]
            if direction == ">" and is_light_report(report)]


def check_sent(setup, window, count, mode, failures, seconds=10):
    """The newest light report written after trace line `count` is the stored row of
    `mode`, byte for byte, and `mode` is the only active one."""
    if written_after(window, count, lambda r: is_light_report(r) and r[6] == mode,
                     seconds) is None:
        failures.append(f"no light report for mode {mode} reached the mouse")
        return
    time.sleep(0.3)
    rows = light_rows(setup)
    active = [m for m, row in rows.items() if row["status"] == 1]
    if active != [mode]:
        failures.append(f"the active modes are {active}, not [{mode}]")
    sent = light_reports(window, count)[-1][1]
    expected = light_report(rows[mode])
    if sent[:64] != expected:
        failures.append(f"mode {mode} sent {sent[:37].hex(' ')}, the stored row makes "
                        f"{expected[:37].hex(' ')}")


def open_light_tab(window, failures):
    if not open_device(window, failures) or open_tab(window, LIGHT_TAB, failures) is None:
        return None
    # The closed list shows its selected row: the active mode once the page is filled.
    return window.wait_for_state(lambda s: int(s[f"value.{MODES}"]) >= 0, 20)


def choose_mode(window, mode):
    """Chooses a mode in the list, which holds the modes in order, and waits until the list
    shows it."""
    def act(failures):
        time.sleep(0.5)
        click_control(window, MODES)(failures)
        state = window.wait_for_state(lambda s: s.get(f"item.{MODES}.{mode}") is not None, 5)
        if state is None:
            failures.append(f"the drop-down list of the modes shows no row {mode}")
            return
        # The list settles before its row is clicked.
        time.sleep(0.4)
        window.click(parse_rect(state[f"item.{MODES}.{mode}"]))
        if not failures and window.wait_for_state(
                lambda s: s[f"value.{MODES}"] == str(mode), 5) is None:
            failures.append(f"the mode list shows row {window.state().get(f'value.{MODES}')}, "
                            f"not {mode}")
    return act


def drag(window, control, fractions, step_ms=8):
    """Presses on a slider at the first fraction of its width, moves through the others a few
    pixels at a time and releases; returns the (start, end) monotonic times of the moves."""
    rect = control_rect(window.state(), control)
    origin = window.origin()
    middle = origin[1] + (rect[1] + rect[3]) // 2
    xs = [origin[0] + rect[0] + int(f * (rect[2] - rect[0])) for f in fractions]
    pointer.run("xdotool", "mousemove", str(xs[0]), str(middle), "mousedown", "1")
    start = time.monotonic()
    x = xs[0]
    for target in xs[1:]:
        while x != target:
            x += max(-3, min(3, target - x))
            pointer.run("xdotool", "mousemove", str(x), str(middle))
            time.sleep(step_ms / 1000)
    end = time.monotonic()
    time.sleep(0.2)
    pointer.run("xdotool", "mouseup", "1")
    time.sleep(0.5)
    window.park_pointer()
    return start, end


def pick_in_palette(window, slot, preset, closing, failures):
    """A click on the chosen colour slot opens the colour dialog; the preset is clicked, then
    the closing button (OK or close). False when the dialog did not open and close."""
    click_control(window, slot)(failures)
    state = open_dialog(window, PALETTE_DIALOG, failures)
    if state is None:
        return False
    time.sleep(0.5)
    click_screen(dialog_point(window, state, f"rect.{preset}"))
    click_screen(dialog_point(window, state, f"rect.{closing}"))
    return dialog_gone(PALETTE_DIALOG, failures)


def golden_name(mode, lcid):
    return f"page_tab{LIGHT_TAB}_mode{mode}_{lcid}.png"


# pictures: the tab in the visibility of modes 0, 1 and 3, in each language, looks as its
# golden picture, and nothing on it overlaps or leaves the page area.


def pictures_group(setup, cases):
    for lcid in (1033, 2052):
        with MainWindow(setup, "start.txt", lcid=lcid) as window:
            opened = []

            def open_the_tab(failures):
                if open_light_tab(window, failures) is not None:
                    opened.append(True)
                else:
                    failures.append("the mode list was never filled")

            cases.run(f"{lcid}: the lighting tab opens with its modes", open_the_tab)
            for mode in (0, 1, 3):

                def case(failures, mode=mode):
                    if not opened:
                        failures.append("needs the lighting tab")
                        return
                    choose_mode(window, mode)(failures)
                    state = window.wait_for_state(
                        lambda s: s[f"value.{MODES}"] == str(mode) and all(
                            s[f"visible.{c}"] == v for c, v in MODE_VISIBILITY[mode].items()),
                        10)
                    if state is None:
                        shown = window.state()
                        failures.append(f"mode {mode} shows " + ", ".join(
                            f"{c}={shown.get(f'visible.{c}')}" for c in MODE_VISIBILITY[mode]))
                        return
                    window.park_pointer()
                    time.sleep(0.5)
                    check_page_picture(window, LIGHT_PAGE, golden_name(mode, lcid), failures)

                cases.run(f"{lcid}: mode {mode} looks as its golden picture, nothing overlaps",
                          case)

            def larger_window_keeps_every_control_apart(failures):
                if not opened:
                    failures.append("needs the lighting tab")
                    return
                if not resize_window(window, 1600, 900, failures):
                    return
                for mode in (1, 3):
                    choose_mode(window, mode)(failures)
                    time.sleep(0.5)
                    failures.extend(f"mode {mode}: {problem}"
                                    for problem in overlapping(window.state(), LIGHT_PAGE))

            cases.run(f"{lcid}: at 1600 x 900 no control of the tab overlaps another",
                      larger_window_keeps_every_control_apart)


# settings: every control of the tab, from a real click or drag to the stored light row and
# the exact report at the mouse.


def settings_group(setup, cases):
    with MainWindow(setup, "start.txt", lcid=1033, trace=True) as window:
        failures = []
        if open_light_tab(window, failures) is None:
            failures.append("the mode list was never filled")
            cases.run("the lighting tab opens", lambda f: f.extend(failures))
            return

        def fresh_file_has_four_default_rows_with_mode_1_active_and_sent(failures):
            rows = light_rows(setup)
            if sorted(rows) != [0, 1, 2, 3]:
                failures.append(f"the profile has light rows for modes {sorted(rows)}")
                return
            names = [rows[m]["reserved"] for m in range(4)]
            if names != [280, 281, 282, 283]:
                failures.append(f"the mode names are texts {names}")
            if rows[0]["config_func"] != 0 or rows[0]["colorful"] != 1:
                failures.append(f"mode 0 is stored as {rows[0]}")
            if [m for m in rows if rows[m]["status"] == 1] != [1]:
                failures.append("mode 1 is not the only active mode")
            state = window.state()
            if state.get(f"value.{MODES}") != "1":
                failures.append(f"the mode list shows row {state.get(f'value.{MODES}')}")
            # The rows the read left are the ones the next send carries.
            count = len(trace_lines(window))
            choose_mode(window, 1)(failures)
            check_sent(setup, window, count, 1, failures)

        cases.run("a fresh settings file: four default rows, mode 1 active and sent",
                  fresh_file_has_four_default_rows_with_mode_1_active_and_sent)

        for mode in (0, 2, 3, 1):

            def choose(failures, mode=mode):
                count = len(trace_lines(window))
                choose_mode(window, mode)(failures)
                if not failures:
                    check_sent(setup, window, count, mode, failures)

            cases.run(f"mode {mode} chosen: stored active and sent as stored", choose)

        for control, column in ((BRIGHTNESS, "brightness"), (SPEED, "speed")):

            def dragged(failures, control=control, column=column):
                count = len(trace_lines(window))
                drag(window, control, (0.2, 0.8, 0.5))
                state = window.state()
                shown = int(state.get(f"value.{control}", "0"))
                if not pointer.wait_for(lambda: light_rows(setup)[1][column] == shown, 5):
                    failures.append(f"{column} is stored as {light_rows(setup)[1][column]}, "
                                    f"the slider shows {shown}")
                    return
                check_sent(setup, window, count, 1, failures)
                if len(light_reports(window, count)) < 2:
                    failures.append("the drag sent nothing before the release")

            cases.run(f"{column} dragged: the value shown is stored and sent", dragged)

        def slot_colour_through_the_palette_dialog(failures):
            slot = FIRST_SLOT + 2
            click_control(window, slot)(failures)
            if failures or not pointer.wait_for(
                    lambda: (light_rows(setup)[1]["colorful"],
                             light_rows(setup)[1]["colorindex"]) == (0, 2), 5):
                failures.append("the slot was not chosen")
                return
            count = len(trace_lines(window))
            if not pick_in_palette(window, slot, PALETTE_FIRST_PRESET + 1, PALETTE_OK, failures):
                return
            if not pointer.wait_for(lambda: light_rows(setup)[1]["color_value3"] == BLUE, 5):
                failures.append(f"slot 3 is stored as {light_rows(setup)[1]['color_value3']}")
                return
            check_sent(setup, window, count, 1, failures)

        def cancel_applies_nothing(failures):
            before = light_rows(setup)[1]
            count = len(trace_lines(window))
            if not pick_in_palette(window, FIRST_SLOT + 2, PALETTE_FIRST_PRESET, PALETTE_CLOSE,
                                   failures):
                return
            time.sleep(1.0)
            if light_rows(setup)[1] != before:
                failures.append(f"a closed dialog changed mode 1: {before} -> "
                                f"{light_rows(setup)[1]}")
            if light_reports(window, count):
                failures.append("a closed dialog sent a light report")

        cases.run("a slot's colour picked in the palette dialog is stored and sent",
                  slot_colour_through_the_palette_dialog)
        cases.run("the palette dialog closed without OK applies nothing", cancel_applies_nothing)

        def restore_asks_then_sends_lights_and_the_option(failures):
            time.sleep(0.5)
            click_control(window, CLOSE_LIGHT)(failures)
            if not pointer.wait_for(lambda: stored_config(setup, "move_closelight") == "0", 5):
                failures.append("the check box did not store move_closelight 0")
            before = window.state()
            jobs = [int(before.get(f"job.{code}", "0"))
                    for code in (SEND_LIGHT_JOB, SEND_CLOSE_LIGHT_JOB)]
            count = len(trace_lines(window))
            click_control(window, RESTORE)(failures)
            if window.wait_for_state(lambda s: s["message_box"] == "1", 10) is None:
                failures.append("restore did not ask first")
                return
            box = support.find_top_level(MESSAGE_BOX, 10)
            answer(box, True)
            state = window.wait_for_state(
                lambda s: int(s.get(f"job.{SEND_LIGHT_JOB}", "0")) > jobs[0] and
                int(s.get(f"job.{SEND_CLOSE_LIGHT_JOB}", "0")) > jobs[1], 10)
            if state is None:
                failures.append("restore did not queue jobs 9 and 20")
                return
            if stored_config(setup, "move_closelight") != "1":
                failures.append("restore left move_closelight at "
                                f"{stored_config(setup, 'move_closelight')!r}")
            if state.get(f"value.{CLOSE_LIGHT}") != "0":
                failures.append("the check box stayed checked")
            rows = light_rows(setup)
            if rows[1]["color_value3"] != 65535 or rows[1]["brightness"] != 127:
                failures.append(f"mode 1 was not restored: {rows[1]}")
            check_sent(setup, window, count, 1, failures)
            if written_after(window, count, lambda r: r[:6] == bytes(
                    [0x06, 0x13, 0x02, 0x00, 0x00, 0x0D]) and r[6] == 1) is None:
                failures.append("move_closelight 1 did not reach the mouse")

        cases.run("restore asks, then restores and sends the lights and the option",
                  restore_asks_then_sends_lights_and_the_option)

        def factory_reset_brings_the_rows_back(failures):
            box = open_reset_question(window, failures)
            if box is None:
                return
            click_screen(message_box_point(box, accept=True))
            # The wait dialog holds the window until the mouse has been read again.
            seen, closed = watch_wait_dialog(window, 30)
            if not (seen and closed):
                failures.append("the reset's wait dialog did not come and go")
                return
            if not pointer.wait_for(lambda: sorted(light_rows(setup)) == [0, 1, 2, 3] and [
                    m for m, row in light_rows(setup).items() if row["status"] == 1] == [1], 10):
                failures.append(f"after the reset the profile has light rows for modes "
                                f"{sorted(light_rows(setup))}")
            time.sleep(1.0)
            if open_tab(window, LIGHT_TAB, failures) is None:
                return
            if window.wait_for_state(lambda s: s[f"value.{MODES}"] == "1", 10) is None:
                failures.append("the lighting tab does not show mode 1 after the reset")

        def language_change_renames_the_modes(failures):
            window.set_language(2052)
            if window.post(support.MESSAGE_LANGUAGE_CHANGED) != 0:
                failures.append("main-window-poster could not post the language change")
                return
            state = window.wait_for_state(lambda s: s["language"] == "2052", 10)
            if state is None:
                failures.append("the window did not switch to Chinese")
                return
            state = window.wait_for_state(
                lambda s: s[f"item_text.{MODES}.1"] == "\u547c\u5438", 5) or window.state()
            names = [state.get(f"item_text.{MODES}.{i}") for i in range(4)]
            if names != ["\u5173\u95ed\u706f\u5149", "\u547c\u5438",
                         "\u5f69\u8272\u5faa\u73af", "\u5e38\u4eae"]:
                failures.append(f"the modes read {names}")
            if state.get(f"value.{MODES}") != "1":
                failures.append(f"the list shows row {state.get(f'value.{MODES}')}, not mode 1")

        def profile_switch_shows_and_sends_that_profiles_lighting(failures):
            choose_mode(window, 3)(failures)
            if failures:
                return
            dialog, state = open_profile_dialog(window, failures)
            if dialog is None:
                return
            count = len(trace_lines(window))
            click_screen(row_point(window, state, 1))
            dialog_gone(PROFILE_DIALOG, failures)
            if window.wait_for_state(lambda s: s["profile"] == "2" and
                                     s[f"value.{MODES}"] == "1", 20) is None:
                shown = window.state()
                failures.append(f"profile {shown.get('profile')} shows mode row "
                                f"{shown.get(f'value.{MODES}')}, not profile 2 in mode 1")
                return
            rows = light_rows(setup, 2)
            if sorted(rows) != [0, 1, 2, 3]:
                failures.append(f"profile 2 has light rows for modes {sorted(rows)}")
                return
            if written_after(window, count, lambda r: r == light_report(rows[1])) is None:
                failures.append("profile 2's mode 1 did not reach the mouse")

        cases.run("a factory reset brings the default light rows back, mode 1 active",
                  factory_reset_brings_the_rows_back)
        cases.run("a profile switch shows and sends that profile's lighting",
                  profile_switch_shows_and_sends_that_profiles_lighting)
        cases.run("a language change renames the modes and keeps the active one",
                  language_change_renames_the_modes)


GROUPS = {"pictures": pictures_group, "settings": settings_group}


def main():
    return support.run_group(GROUPS, __doc__, more_tools=("sqlite3",))


if __name__ == "__main__":
    sys.exit(main())
