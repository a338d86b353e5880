#!/usr/bin/env python3
"""The main window's dialogs end to end under Wine: the profile dialog above the profile
button (switch, rename, export and import through the real file dialogs) and the receiver
pairing dialog, on the simulated mouse. xdotool clicks and types as a person would; the state
file, the settings database (read with sqlite3) and the files written say what happened.

Usage: dialogs_test.py WINE_RUNNER PROGRAM_EXE POSTER_EXE GROUP
GROUP is one of: profile-dialog, pairing, palette.
Exits 0 when every case of the group passed, 1 when one failed, 2 for bad usage and 77 when
the X11 peers or sqlite3 are missing (skipped).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import main_window_support as support
from main_window_support import MainWindow, parse_rect
from main_window_test import open_device, open_tab
from pages_test import stored_config, trace_lines, written_after

PROFILE_BUTTON = 46
STATUS_CENTRE_TEXT = 38
SEND_ALL_JOB = 5
DEVICE_ARRIVED_JOB = 2
PAIRING_BUTTON = 60
PROFILE_DIALOG = "ProfileDlg"
PAIRING_DIALOG = "DonglePairDlg"
MESSAGE_BOX = "MessageBox"
DATABASE = "tavik_mouse_datav8.db"
PROFILE_APPLIED_TEXT = 870

# Control ids of the profile dialog (its list and buttons) and of the pairing dialog.
PROFILE_LIST = 31
IMPORT_BUTTON = 32
EXPORT_BUTTON = 33
PAIRING_CLOSE = 31
PAIRING_DONE = 36


def job_count(state, code):
    return int(state.get(f"job.{code}", "0"))


def wait_or_fail(window, predicate, what, failures, seconds=20):
    state = window.wait_for_state(predicate, seconds)
    if state is None:
        shown = window.state()
        keys = ("view", "profile", "message_box", f"job.{SEND_ALL_JOB}",
                f"job.{DEVICE_ARRIVED_JOB}", "text.46", f"text.{STATUS_CENTRE_TEXT}")
        failures.append(f"{what} did not happen within {seconds} s; the window shows: " +
                        "; ".join(f"{key}={shown.get(key)}" for key in keys))
        if not window.running():
            failures.append("the program is no longer running")
    return state


def geometry(window_id):
    """(x, y, width, height) of an X window on the screen."""
    shown = support.pointer.run("xdotool", "getwindowgeometry", "--shell", window_id).stdout
    values = dict(line.split("=", 1) for line in shown.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def click_screen(point, button=1):
    support.pointer.run("xdotool", "mousemove", str(point[0]), str(point[1]))
    time.sleep(0.3)
    support.pointer.run("xdotool", "click", str(button))
    time.sleep(0.3)


def type_into(window_id, text):
    support.pointer.run("xdotool", "windowfocus", "--sync", window_id)
    support.pointer.run("xdotool", "type", "--delay", "20", text)
    support.pointer.run("xdotool", "key", "Return")


def database_rows(query):
    data = support.local_data_folder(SETUP[0])
    path = os.path.join(data, "Tavik Mouse Files", "db", DATABASE)
    result = subprocess.run(["sqlite3", path, query], capture_output=True, text=True, timeout=20)
    return result.stdout


def wait_until_connected(window, failures):
    return wait_or_fail(
        window, lambda s: s["view"] == "device-list" and s["devices"] and s["profile"] == "1",
        "the mouse connected on profile 1", failures)


def open_device_view(window, failures):
    state = wait_until_connected(window, failures)
    if state is None:
        return None
    card = parse_rect(state.get("card.0"))
    if card is None:
        failures.append("no device card to click")
        return None
    window.click(card)
    return wait_or_fail(window, lambda s: s["view"] == "device" and s["visible.46"] == "1",
                        "the device view with the profile button", failures)


def open_dialog(window, name, failures):
    """The state once it lists the dialog `name` as open (its window class), or None."""
    return wait_or_fail(window, lambda s: s["dialog"] == name and s["dialog.origin"],
                        f"the state file listing {name}", failures, seconds=10)


def dialog_point(window, state, key):
    """Screen point in the middle of a dialog's control or item, from the state file: the main
    window's origin, the dialog's client origin in it, then the rectangle's centre."""
    rect = parse_rect(state.get(f"dialog.{key}"))
    origin = [int(v) for v in state["dialog.origin"].split(",")]
    main = window.origin()
    return (main[0] + origin[0] + (rect[0] + rect[2]) // 2,
            main[1] + origin[1] + (rect[1] + rect[3]) // 2)


def open_profile_dialog(window, failures):
    """Clicks the profile button; the dialog's X window id and the state listing it, or
    (None, None)."""
    state = window.state()
    button = parse_rect(state.get(f"rect.{PROFILE_BUTTON}"))
    if button is None:
        failures.append("the profile button has no rectangle")
        return None, None
    window.click(button)
    dialog = support.find_top_level(PROFILE_DIALOG, 10)
    if dialog is None:
        failures.append("no profile dialog opened on a click on the profile button")
        return None, None
    state = open_dialog(window, PROFILE_DIALOG, failures)
    if state is None or not state.get(f"dialog.item.{PROFILE_LIST}.3"):
        failures.append("the state file does not place the dialog's four profile rows")
        return None, None
    return dialog, state


def row_point(window, state, row):
    return dialog_point(window, state, f"item.{PROFILE_LIST}.{row}")


def button_point(window, state, export):
    return dialog_point(window, state, f"rect.{EXPORT_BUTTON if export else IMPORT_BUTTON}")


def dialog_gone(name, failures, seconds=10):
    if not support.pointer.wait_for(lambda: not support.window_shown(name), seconds):
        failures.append(f"the {name} window is still shown")
        return False
    return True


def choose_file(title, path, failures):
    """Types a path into the platform's file dialog of this title and accepts it."""
    found = support.find_top_level(title, 15)
    if found is None:
        failures.append(f"no {title!r} file dialog opened")
        return False
    time.sleep(0.5)
    type_into(found, path)
    return dialog_gone(title, failures)


# profile-dialog: one program start for every case.


def profile_dialog_group(setup, cases):
    applied_pattern = support.read_language_file(
        os.path.join(os.path.dirname(setup.program), "language", "1033.lan"))[PROFILE_APPLIED_TEXT]
    folder = tempfile.mkdtemp(prefix="tavik-profiles-")
    exported = os.path.join(folder, "profile.xml")
    again = os.path.join(folder, "again.xml")
    broken = os.path.join(folder, "broken.xml")
    with open(broken, "w", encoding="utf-8") as file:
        file.write("<profile><profileinfo>")
    with MainWindow(setup, "start.txt", lcid=1033, trace=True) as window:

        def opens_above_the_button(failures):
            if open_device_view(window, failures) is None:
                return
            dialog, state = open_profile_dialog(window, failures)
            if dialog is None:
                return
            origin = window.origin()
            button = parse_rect(state[f"rect.{PROFILE_BUTTON}"])
            expected = (origin[0] + button[0], origin[1] + button[1] - 210, button[2] - button[0],
                        205)
            box = geometry(dialog)
            if box != expected:
                failures.append(f"the dialog lies at {box}, expected {expected} (x, y, w, h)")
            if state.get(f"dialog.value.{PROFILE_LIST}") != "0":
                failures.append("the current profile (1) is not the selected row: "
                                f"dialog.value.{PROFILE_LIST}="
                                f"{state.get(f'dialog.value.{PROFILE_LIST}')}")
            click_screen(row_point(window, state, 0))
            dialog_gone(PROFILE_DIALOG, failures)
            wait_or_fail(window, lambda s: job_count(s, SEND_ALL_JOB) == 1,
                         "profile 1 sent again (job 5)", failures)

        def clicking_a_profile_switches_and_sends_it(failures):
            before = job_count(window.state(), SEND_ALL_JOB)
            dialog, state = open_profile_dialog(window, failures)
            if dialog is None:
                return
            sent_before = len(trace_lines(window))
            click_screen(row_point(window, state, 2))
            dialog_gone(PROFILE_DIALOG, failures)
            name = "Profile 3"
            state = wait_or_fail(
                window, lambda s: s["profile"] == "3" and job_count(s, SEND_ALL_JOB) == before + 1
                and s[f"text.{STATUS_CENTRE_TEXT}"] == applied_pattern.replace("%s", name),
                "profile 3 switched to, sent and named in the status bar", failures)
            if state is None:
                return
            if state.get("text.46") != name:
                failures.append(f"the profile button reads {state.get('text.46')!r}")
            active = database_rows("SELECT profile FROM t_profile_data WHERE status = 1").strip()
            if active != "3":
                failures.append(f"the database marks profile {active!r} active, not 3")
            # Every setting of the profile went out: the report rate and the lift-off height
            # reports carry what profile 3 stores.
            for key, parameter in (("report_rate", 0x02), ("liftoff_height", 0x06)):
                stored = database_rows(f"SELECT value FROM t_configdata WHERE profile = 3 AND "
                                       f"key = '{key}'").strip()
                sent = written_after(window, sent_before, lambda r, p=parameter: r[1] == 0x13 and
                                     r[5] == p)
                if sent is None:
                    failures.append(f"no {key} report after the switch")
                elif str(sent[1][6]) != stored:
                    failures.append(f"the {key} report carries {sent[1][6]}, profile 3 stores "
                                    f"{stored!r}")

        def renaming_then_clicking_outside_switches_to_it(failures):
            dialog, state = open_profile_dialog(window, failures)
            if dialog is None:
                return
            click_screen(row_point(window, state, 1), button=3)
            time.sleep(0.3)
            support.pointer.run("xdotool", "key", "ctrl+a")
            support.pointer.run("xdotool", "type", "--delay", "20", "Games")
            support.pointer.run("xdotool", "key", "Return")
            time.sleep(0.3)
            # Outside the dialog: the status bar's middle.
            origin = window.origin()
            state = window.state()
            centre = parse_rect(state.get(f"rect.{STATUS_CENTRE_TEXT}"))
            click_screen((origin[0] + (centre[0] + centre[2]) // 2, origin[1] + centre[1] + 5))
            dialog_gone(PROFILE_DIALOG, failures)
            state = wait_or_fail(window, lambda s: s["profile"] == "2" and s["text.46"] == "Games",
                                 "profile 2 current under its new name", failures)
            if state is None:
                return
            name = database_rows("SELECT name FROM t_profile_data WHERE profile = 2").strip()
            if name != "Games":
                failures.append(f"the database names profile 2 {name!r}")

        def export_then_import_round_trip_byte_exact(failures):
            for path in (exported, again):
                dialog, state = open_profile_dialog(window, failures)
                if dialog is None:
                    return
                click_screen(button_point(window, state, export=True))
                if not choose_file("Save As", support.windows_path(setup, path), failures):
                    return
                if not support.pointer.wait_for(lambda p=path: os.path.exists(p), 10):
                    failures.append(f"no file {path} was written")
                    return
                if path == again:
                    break
                # The export goes back in through the import, which sends it all (job 5).
                before = job_count(window.state(), SEND_ALL_JOB)
                dialog, state = open_profile_dialog(window, failures)
                if dialog is None:
                    return
                click_screen(button_point(window, state, export=False))
                if not choose_file("Open", support.windows_path(setup, exported), failures):
                    return
                wait_or_fail(window, lambda s: job_count(s, SEND_ALL_JOB) == before + 1,
                             "job 5 after the import", failures)
            with open(exported, "rb") as first, open(again, "rb") as second:
                one, two = first.read(), second.read()
            if one != two:
                failures.append("the profile exported after its own import differs")
            if not one.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\r\n<profile>'):
                failures.append(f"the export starts {one[:60]!r}")

        def a_broken_file_is_refused_and_changes_nothing(failures):
            rows = database_rows("SELECT * FROM t_configdata ORDER BY profile, key")
            before = job_count(window.state(), SEND_ALL_JOB)
            dialog, state = open_profile_dialog(window, failures)
            if dialog is None:
                return
            click_screen(button_point(window, state, export=False))
            if not choose_file("Open", support.windows_path(setup, broken), failures):
                return
            if wait_or_fail(window, lambda s: s["message_box"] == "1",
                            "the message about the file", failures) is None:
                return
            box = support.find_top_level(MESSAGE_BOX, 10)
            if box is not None:
                support.pointer.run("xdotool", "key", "--window", box, "Return")
                x, y, width, height = geometry(box)
                click_screen((x + width // 2, y + height - 32))
            wait_or_fail(window, lambda s: s["message_box"] == "0", "the message closed",
                         failures)
            if database_rows("SELECT * FROM t_configdata ORDER BY profile, key") != rows:
                failures.append("the broken file changed stored values")
            if job_count(window.state(), SEND_ALL_JOB) != before:
                failures.append("a broken file was sent to the mouse")

        cases.run("the profile dialog opens above the profile button", opens_above_the_button)
        cases.run("a profile clicked is switched to and sent (job 5)",
                  clicking_a_profile_switches_and_sends_it)
        cases.run("a rename, then a click outside, switches to the renamed profile",
                  renaming_then_clicking_outside_switches_to_it)
        cases.run("export, import and export again give the same bytes",
                  export_then_import_round_trip_byte_exact)
        cases.run("a broken file is refused with a message and changes nothing",
                  a_broken_file_is_refused_and_changes_nothing)
    shutil.rmtree(folder, ignore_errors=True)


# pairing: the question, the dialog, the pairing event and closing.


def open_pairing_question(window, failures):
    state = window.state()
    button = parse_rect(state.get(f"button.{PAIRING_BUTTON}"))
    if button is None:
        failures.append("the pairing button has no rectangle")
        return None
    window.click(button)
    if wait_or_fail(window, lambda s: s["message_box"] == "1", "the pairing question",
                    failures) is None:
        return None
    return support.find_top_level(MESSAGE_BOX, 10)


def answer(box, accept):
    x, y, width, height = geometry(box)
    click_screen((x + width // 2 + (-70 if accept else 70), y + height - 32))


def through_the_receiver(state):
    """The main model is connected through its receiver only (the scenario's cable is out)."""
    records = support.parse_devices(state.get("devices"))
    return any(r["state"] == 1 and r["mode"] == 1 for r in records) and not any(
        r["state"] == 1 and r["mode"] == 0 for r in records)


def open_pairing_dialog(window, failures):
    """Asks, accepts; the pairing dialog's X window id and the state listing it, or
    (None, None)."""
    # A device-list rebuild closes an open question as declined, as any device change does;
    # one that met such a rebuild is asked again.
    for _ in range(3):
        box = open_pairing_question(window, failures)
        if box is None:
            return None, None
        time.sleep(0.5)
        if support.pointer.run("xdotool", "getwindowgeometry", box).returncode == 0:
            break
        time.sleep(2.0)
    answer(box, accept=True)
    dialog = support.find_top_level(PAIRING_DIALOG, 10)
    if dialog is None:
        failures.append("no pairing dialog after the accepted question")
        return None, None
    state = open_dialog(window, PAIRING_DIALOG, failures)
    if state is None:
        return None, None
    if state.get(f"dialog.visible.{PAIRING_DONE}") != "0":
        failures.append("the done button shows before the mouse paired")
    # The dialog takes clicks once its first paint is done.
    time.sleep(1.0)
    return dialog, state


def pairing_group(setup, cases):
    with MainWindow(setup, "pairing.txt", lcid=1033, trace=True) as window:

        def declining_opens_nothing(failures):
            if wait_or_fail(window, lambda s: s["view"] == "device-list" and
                            s.get(f"button.{PAIRING_BUTTON}") and through_the_receiver(s),
                            "the home view with the mouse on its receiver", failures) is None:
                return
            # The re-read after the cable went out rebuilds the device list once more, which
            # closes any question open then (as a device change does): ask after it.
            time.sleep(3.0)
            before = job_count(window.state(), DEVICE_ARRIVED_JOB)
            box = open_pairing_question(window, failures)
            if box is None:
                return
            time.sleep(0.5)
            answer(box, accept=False)
            time.sleep(1.0)
            if support.window_shown(PAIRING_DIALOG):
                failures.append("the pairing dialog opened on a declined question")
            if job_count(window.state(), DEVICE_ARRIVED_JOB) != before:
                failures.append("a declined question re-read the devices")

        def closing_during_a_pass_closes_and_reads_again(failures):
            before = job_count(window.state(), DEVICE_ARRIVED_JOB)
            sent_before = len(trace_lines(window))
            dialog, state = open_pairing_dialog(window, failures)
            if dialog is None:
                return
            if written_after(window, sent_before, lambda r: r[1] == 0x13 and r[5] == 0x09) is None:
                failures.append("no pairing command (set-parameter 0x09) went out")
            # A profile switch while the dialog is open: its send-all job is dropped.
            switches = job_count(window.state(), SEND_ALL_JOB)
            sent_before = len(trace_lines(window))
            window.post(support.MESSAGE_SELECT_PROFILE, 0, 2)
            if wait_or_fail(window, lambda s: job_count(s, SEND_ALL_JOB) == switches + 1,
                            "the switch queued while pairing", failures) is not None:
                dropped = written_after(window, sent_before,
                                        lambda r: r[1] == 0x13 and r[5] != 0x09, seconds=2)
                if dropped is not None:
                    failures.append(f"a setting went out while pairing: {dropped[1][:8].hex()}")
            # The close button, while the worker sleeps its two-second pause (a stop ends it
            # at once: the worker's tests measure that; here Wine's own unmapping of a window
            # without a window manager adds up to two seconds).
            click_screen(dialog_point(window, state, f"rect.{PAIRING_CLOSE}"))
            if dialog_gone(PAIRING_DIALOG, failures, seconds=5):
                wait_or_fail(window, lambda s: job_count(s, DEVICE_ARRIVED_JOB) == before + 1,
                             "the devices re-read (job 2) after the dialog closed", failures)
            # The re-read's rebuild closes any question still open (a device change does):
            # the next case asks once it is over (1 s pause, then the read).
            time.sleep(4.0)

        def the_pairing_event_shows_done_and_done_closes(failures):
            before = job_count(window.state(), DEVICE_ARRIVED_JOB)
            dialog, state = open_pairing_dialog(window, failures)
            if dialog is None:
                return
            # The scenario links the mouse up at 40 s.
            state = wait_or_fail(window, lambda s: s[f"dialog.visible.{PAIRING_DONE}"] == "1",
                                 "the done button showing", failures, seconds=45)
            if state is None:
                return
            click_screen(dialog_point(window, state, f"rect.{PAIRING_DONE}"))
            if dialog_gone(PAIRING_DIALOG, failures, seconds=5):
                wait_or_fail(window, lambda s: job_count(s, DEVICE_ARRIVED_JOB) == before + 1,
                             "the devices re-read (job 2) after the dialog closed", failures)

        cases.run("declining the question opens no dialog", declining_opens_nothing)
        cases.run("the close button during a pass closes the dialog; job 2 re-reads",
                  closing_during_a_pass_closes_and_reads_again)
        cases.run("the pairing event shows the done button; done closes; job 2 re-reads",
                  the_pairing_event_shows_done_and_done_closes)


# palette: the skinned colour dialog, opened by a DPI stage's colour block.

PERFORMANCE_TAB = 3
DPI_STAGES = 103
PALETTE_DIALOG = "PaletteDlg"
PALETTE_CLOSE = 31
PALETTE_FIRST_PRESET = 40
PALETTE_OK = 48
BLUE = 16711680
RED = 255


def open_palette_for_stage(window, stage, failures):
    """Clicks the colour block (a card's top 40 pixels) of a DPI stage; the state listing the
    palette dialog, or None."""
    state = window.state()
    card = parse_rect(state.get(f"item.{DPI_STAGES}.{stage}"))
    if card is None:
        failures.append(f"DPI stage {stage} has no card in the state file")
        return None
    origin = window.origin()
    click_screen((origin[0] + (card[0] + card[2]) // 2, origin[1] + card[1] + 20))
    if support.find_top_level(PALETTE_DIALOG, 10) is None:
        failures.append("no palette dialog opened on the stage's colour block")
        return None
    state = open_dialog(window, PALETTE_DIALOG, failures)
    time.sleep(0.5)
    return state


def palette_group(setup, cases):
    with MainWindow(setup, "start.txt", lcid=1033, trace=True) as window:

        def a_preset_then_ok_stores_the_stage_colour(failures):
            if open_device(window, failures) is None:
                return
            if open_tab(window, PERFORMANCE_TAB, failures) is None:
                return
            wait_or_fail(window, lambda s: s[f"item.{DPI_STAGES}.2"], "the DPI stage cards",
                         failures)
            state = open_palette_for_stage(window, 1, failures)
            if state is None:
                return
            click_screen(dialog_point(window, state, f"rect.{PALETTE_FIRST_PRESET + 1}"))
            click_screen(dialog_point(window, state, f"rect.{PALETTE_OK}"))
            dialog_gone(PALETTE_DIALOG, failures)
            if not support.pointer.wait_for(
                    lambda: stored_config(setup, "dpi_group1_rgb", 1) == str(BLUE), 10):
                failures.append("stage 2's colour is stored as "
                                f"{stored_config(setup, 'dpi_group1_rgb', 1)!r}, not {BLUE}")

        def the_close_button_applies_nothing(failures):
            before = stored_config(setup, "dpi_group2_rgb", 1)
            state = open_palette_for_stage(window, 2, failures)
            if state is None:
                return
            click_screen(dialog_point(window, state, f"rect.{PALETTE_FIRST_PRESET}"))
            click_screen(dialog_point(window, state, f"rect.{PALETTE_CLOSE}"))
            dialog_gone(PALETTE_DIALOG, failures)
            time.sleep(1.0)
            after = stored_config(setup, "dpi_group2_rgb", 1)
            if after != before:
                failures.append(f"a closed palette changed stage 3's colour: {before} -> {after}")

        cases.run("a preset and OK store the stage's colour",
                  a_preset_then_ok_stores_the_stage_colour)
        cases.run("the close button applies no colour", the_close_button_applies_nothing)


GROUPS = {"profile-dialog": profile_dialog_group, "pairing": pairing_group,
          "palette": palette_group}
SETUP = []



def main():
    return support.run_group(GROUPS, __doc__, more_tools=("sqlite3",), on_setup=SETUP.append)


if __name__ == "__main__":
    sys.exit(main())
