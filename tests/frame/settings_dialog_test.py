#!/usr/bin/env python3
"""The settings dialog, the software update and the installer of "Tavik Mouse.exe", end to
end under Wine: real clicks (xdotool) in the real dialog and message boxes, the registry read
back with reg.exe, a real HTTP server on 127.0.0.1 (Python's http.server) as the update
server, and the per-user installer built with makensis, installed, updated and removed.

Usage: settings_dialog_test.py WINE_RUNNER PROGRAM_EXE POSTER_EXE GROUP [SCREENSHOT_DIR]
GROUP is one of: settings, installer. Exits 0 when every case passed, 1 when one failed,
2 for bad usage and 77 when a peer (X11 tools, makensis) is missing (skipped).
"""

import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ElementTree
import zipfile

import main_window_support as support
from main_window_support import MainWindow, parse_rect

pointer = support.pointer

SETTINGS_TITLE = " Setting Window"
MESSAGE_BOX_TITLE = "MessageBox"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavik Mouse"
APP_NAME = "Tavik Mouse"
SETTINGS_BUTTON = 42
COMMAND_SETTINGS = 102
NEW_VERSION = "9.9.9"

# Points of the dialog's controls, in its client coordinates (800 x 500).
DIALOG_POINTS = {
    "close": (775, 25),
    "first page": (100, 130),
    "second page": (100, 190),
    "language list": (430, 125),
    "start with windows": (340, 185),
    "start minimised": (370, 225),
    "close hides": (340, 285),
    "close ends": (560, 285),
    "automatic checks": (340, 345),
    "low battery notice": (340, 385),
    "check for updates": (610, 440),
}
# Rows of the language list's drop-down, below the list: "简体中文" first, "English" second.
LANGUAGE_ROWS = {2052: (430, 155), 1033: (430, 185)}


def reg_value(setup, key, name):
    """The data of a REG_SZ value, or None when it is absent."""
    result = support.run_wine(setup, "reg.exe", "query", key, "/v", name)
    if result.returncode != 0:
        return None
    for line in result.stdout.splitlines():
        # "    <name>    REG_SZ    <data>"; a name may hold blanks.
        found = re.match(r"^\s*(.+?)\s+(REG_\w+)\s*(.*)$", line)
        if found and found.group(1).lower() == name.lower():
            return found.group(3)
    return None


def key_exists(setup, key):
    return support.run_wine(setup, "reg.exe", "query", key).returncode == 0


def delete_value(setup, key, name):
    support.run_wine(setup, "reg.exe", "delete", key, "/v", name, "/f")


def click_screen(point):
    pointer.run("xdotool", "mousemove", str(point[0]), str(point[1]))
    time.sleep(0.3)
    pointer.run("xdotool", "click", "1")
    time.sleep(0.4)
    pointer.run("xdotool", "mousemove", str(support.POINTER_PARK[0]),
                str(support.POINTER_PARK[1]))


class Dialog:
    """The open settings dialog: clicks at its controls' points."""

    def __init__(self, window):
        self.window = window

    def origin(self):
        return pointer.window_origin(self.window)

    def click(self, control):
        x, y = self.origin()
        point = DIALOG_POINTS[control] if isinstance(control, str) else control
        click_screen((x + point[0], y + point[1]))

    def screenshot(self, path):
        picture = pointer.grab(self.origin(), (0, 0, 800, 500))
        if picture is not None:
            support.write_png(path, picture, 800, 500)


def open_settings(window, failures, by_button=True):
    if by_button:
        state = window.wait_for_state(lambda s: parse_rect(s[f"rect.{SETTINGS_BUTTON}"]))
        if state is None:
            failures.append("the settings button has no rectangle in the state file")
            return None
        window.click(parse_rect(state[f"rect.{SETTINGS_BUTTON}"]))
    elif window.post_command(COMMAND_SETTINGS) != 0:
        failures.append("main-window-poster could not send command 102")
        return None
    found = support.find_top_level(SETTINGS_TITLE, 20)
    if found is None:
        failures.append(f"no window titled {SETTINGS_TITLE!r} opened")
        return None
    time.sleep(0.5)
    return Dialog(found)


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.2)
    return predicate()


def expect_value(setup, key, name, expected, failures, what):
    # The dialog writes on the click; reg.exe may look a moment before it lands.
    if not wait_for(lambda: reg_value(setup, key, name) == expected, 5):
        failures.append(f"{what}: {name} is {reg_value(setup, key, name)!r}, expected "
                        f"{expected!r}")


def answer_box(accept, failures, seconds=30):
    box = support.find_top_level(MESSAGE_BOX_TITLE, seconds)
    if box is None:
        failures.append("no message box opened")
        return False
    geometry = pointer.run("xdotool", "getwindowgeometry", "--shell", box).stdout
    values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    x, y = int(values["X"]), int(values["Y"])
    width, height = int(values["WIDTH"]), int(values["HEIGHT"])
    click_screen((x + width // 2 + (-70 if accept else 70), y + height - 32))
    return True


def answer_single_box(failures, seconds=30):
    """Clicks the only button of a one-button box."""
    box = support.find_top_level(MESSAGE_BOX_TITLE, seconds)
    if box is None:
        failures.append("no message box opened")
        return False
    geometry = pointer.run("xdotool", "getwindowgeometry", "--shell", box).stdout
    values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    x, y = int(values["X"]), int(values["Y"])
    width, height = int(values["WIDTH"]), int(values["HEIGHT"])
    click_screen((x + width // 2, y + height - 32))
    return True


# settings: every control to its registry value, the language switch and both pictures.


def settings_group(setup, cases, screenshots):
    executable = support.windows_path(setup, setup.program)
    expected_run = f'"{executable}" -autorun'
    delete_value(setup, RUN_KEY, APP_NAME)
    languages = {lcid: support.read_language_file(
        os.path.join(os.path.dirname(setup.program), "language", f"{lcid}.lan"))
        for lcid in (1033, 2052)}
    try:
        with MainWindow(setup, "start.txt", lcid=1033) as window:
            dialog = []

            def the_gear_button_opens_the_dialog(failures):
                opened = open_settings(window, failures)
                if opened is not None:
                    dialog.append(opened)
                    state = window.wait_for_state(lambda s: s["dialog"] == "SettingDlg")
                    if state is None:
                        failures.append("the state file does not name the dialog: dialog="
                                        f"{window.state().get('dialog')!r}")
                    elif state.get("dialog.value.42") != "0":
                        failures.append("42 should be clear: dialog.value.42="
                                        f"{state.get('dialog.value.42')!r}")
                    if screenshots:
                        opened.screenshot(os.path.join(screenshots, "settings_1033.png"))

            def start_with_windows_writes_the_quoted_run_value(failures):
                if not dialog:
                    failures.append("needs the dialog of the case before")
                    return
                d = dialog[0]
                d.click("start with windows")
                expect_value(setup, RUN_KEY, APP_NAME, expected_run, failures, "42 checked")
                expect_value(setup, support.APPLICATION_KEY, "autorun_minimize", "0", failures,
                             "42 checked, 43 clear")
                d.click("start minimised")
                expect_value(setup, support.APPLICATION_KEY, "autorun_minimize", "1", failures,
                             "43 checked")
                d.click("start with windows")
                if not wait_for(lambda: reg_value(setup, RUN_KEY, APP_NAME) is None, 5):
                    failures.append("clearing 42 left the Run value: "
                                    f"{reg_value(setup, RUN_KEY, APP_NAME)!r}")
                expect_value(setup, support.APPLICATION_KEY, "autorun_minimize", "0", failures,
                             "42 cleared clears 43")

            def close_behaviour_and_the_two_switches(failures):
                if not dialog:
                    failures.append("needs the dialog")
                    return
                d = dialog[0]
                if reg_value(setup, support.APPLICATION_KEY, "exit_mode") is not None:
                    failures.append("exit_mode was written before any click")
                d.click("close ends")
                expect_value(setup, support.APPLICATION_KEY, "exit_mode", "1", failures, "48")
                d.click("close hides")
                expect_value(setup, support.APPLICATION_KEY, "exit_mode", "0", failures, "47")
                d.click("automatic checks")
                expect_value(setup, support.APPLICATION_KEY, "auto_update_check", "0", failures,
                             "the automatic checks cleared")
                # The second control with id 47 never touches the close behaviour.
                expect_value(setup, support.APPLICATION_KEY, "exit_mode", "0", failures,
                             "the automatic checks cleared")
                d.click("low battery notice")
                expect_value(setup, support.APPLICATION_KEY, "low_battery_notice", "0", failures,
                             "the low-battery notice cleared")
                d.click("automatic checks")
                expect_value(setup, support.APPLICATION_KEY, "auto_update_check", "1", failures,
                             "the automatic checks set again")

            def choosing_chinese_stores_it_and_the_main_window_follows(failures):
                if not dialog:
                    failures.append("needs the dialog")
                    return
                d = dialog[0]
                d.click("language list")
                time.sleep(0.5)
                d.click(LANGUAGE_ROWS[2052])
                expect_value(setup, support.APPLICATION_KEY, "LCID", "2052", failures,
                             "Chinese chosen")
                state = window.wait_for_state(lambda s: s["language"] == "2052")
                if state is None:
                    failures.append("the main window stayed in "
                                    f"{window.state().get('language')}")
                elif state.get("tab_text.1", languages[2052][71]) != languages[2052][71]:
                    failures.append(f"the main window's home tab reads {state['tab_text.1']!r}")
                time.sleep(0.5)
                if screenshots:
                    d.screenshot(os.path.join(screenshots, "settings_2052.png"))
                    d.click("second page")
                    time.sleep(0.5)
                    d.screenshot(os.path.join(screenshots, "settings_about_2052.png"))
                    d.click("first page")

            def the_close_button_closes_the_dialog(failures):
                if not dialog:
                    failures.append("needs the dialog")
                    return
                dialog[0].click("close")
                if not wait_for(lambda: not support.window_shown(SETTINGS_TITLE), 10):
                    failures.append("the dialog still shows after its close button")
                if window.wait_for_state(lambda s: s["dialog"] == "") is None:
                    failures.append("the state file still names a dialog: dialog="
                                    f"{window.state().get('dialog')!r}")
                if not window.running():
                    failures.append("the program ended with the dialog")

            def command_102_opens_it_too(failures):
                opened = open_settings(window, failures, by_button=False)
                if opened is None:
                    return
                opened.click("close")
                if not wait_for(lambda: not support.window_shown(SETTINGS_TITLE), 10):
                    failures.append("the dialog opened by 102 did not close")

            cases.run("the gear button opens the settings dialog",
                      the_gear_button_opens_the_dialog)
            cases.run("start with Windows writes the quoted Run value; clearing it clears "
                      "start minimised", start_with_windows_writes_the_quoted_run_value)
            cases.run("exit_mode missing selects 47; the close radios, the automatic checks and "
                      "the low-battery notice write their values",
                      close_behaviour_and_the_two_switches)
            cases.run("choosing Chinese stores 2052 and the main window follows",
                      choosing_chinese_stores_it_and_the_main_window_follows)
            cases.run("the close button closes the dialog", the_close_button_closes_the_dialog)
            cases.run("command 102 opens the dialog too", command_102_opens_it_too)
    finally:
        delete_value(setup, RUN_KEY, APP_NAME)


# installer: install, update through the local server, install over a running copy, remove.


class UpdateServer:
    """Python's http.server on 127.0.0.1 serving a folder laid out as the update server."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def address(self):
        return f"http://127.0.0.1:{self.server.server_address[1]}"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    requested = []

    def do_GET(self):
        QuietHandler.requested.append(self.path)
        super().do_GET()

    def log_message(self, *arguments):
        pass


def build_installer(setup, version, layout, out, silent_only=False):
    script = os.path.join(support.SOURCE_DIR, "scripts", "installer", "build-installer.sh")
    icon = os.path.join(os.path.dirname(setup.program), "..", "generated", "app.ico")
    command = [script, version, layout, icon, out] + (["--silent-only"] if silent_only else [])
    result = subprocess.run(command, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise RuntimeError(f"build-installer failed: {result.stdout} {result.stderr}")


def stage_layout(setup, folder):
    """The shipped files of the build, stripped, as the package script lays them out."""
    out = os.path.dirname(setup.program)
    layout = os.path.join(folder, "layout")
    os.makedirs(layout)
    for name in (f"{APP_NAME}.exe", "Orvo.dll", "config.xml"):
        shutil.copy(os.path.join(out, name), layout)
    for name in ("skins", "language", "device"):
        shutil.copytree(os.path.join(out, name), os.path.join(layout, name))
    strip = shutil.which("x86_64-w64-mingw32-strip")
    if strip:
        subprocess.run([strip, "--strip-unneeded", os.path.join(layout, f"{APP_NAME}.exe"),
                        os.path.join(layout, "Orvo.dll")], check=True)
    return layout


def wine_folder(setup, variable):
    echoed = support.run_wine(setup, "cmd.exe", "/c", "echo", f"%{variable}%")
    return support.run_wine(setup, "winepath.exe", "-u", echoed.stdout.strip()).stdout.strip()


def installer_group(setup, cases, screenshots):
    if shutil.which("makensis") is None:
        print("skipped: makensis is missing (package nsis)")
        sys.exit(support.SKIP)
    version = ElementTree.parse(os.path.join(os.path.dirname(setup.program),
                                             "config.xml")).getroot().find("software").get(
        "version")
    work = tempfile.mkdtemp(prefix="tavik-installer-")
    server = None
    program = None
    try:
        layout = stage_layout(setup, work)
        setup_exe = os.path.join(work, f"TavikMouse-{version}-setup.exe")
        build_installer(setup, version, layout, setup_exe)
        # The update server's layout: the version file and the package holding a newer
        # installer (one that never shows a window, so the test needs no clicks in it).
        site = os.path.join(work, "site")
        release = os.path.join(site, "software-upgrade", "tavik", "release")
        os.makedirs(release)
        with open(os.path.join(release, "version"), "w") as file:
            file.write(NEW_VERSION + "\n")
        newer = os.path.join(work, f"mouse-setup-{NEW_VERSION}.exe")
        build_installer(setup, NEW_VERSION, layout, newer, silent_only=True)
        with zipfile.ZipFile(os.path.join(release, f"mouse-setup-{NEW_VERSION}.zip"), "w") as z:
            z.write(newer, f"mouse-setup-{NEW_VERSION}.exe")
        server = UpdateServer(site)

        local = wine_folder(setup, "LOCALAPPDATA")
        programs_menu = os.path.join(wine_folder(setup, "APPDATA"), "Microsoft", "Windows",
                                     "Start Menu", "Programs")
        installed = os.path.join(local, "Programs", APP_NAME)
        installed_exe = os.path.join(installed, f"{APP_NAME}.exe")
        shortcut = os.path.join(programs_menu, f"{APP_NAME}.lnk")
        setup_windows = support.windows_path(setup, setup_exe)

        def run_installer(*arguments):
            return support.run_wine(setup, setup_windows, *arguments, timeout=180).returncode

        def start_installed():
            environment = dict(os.environ)
            environment["TAVIK_UPDATE_SERVER"] = server.address()
            process = subprocess.Popen([setup.runner, installed_exe, "--simulate"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       env=environment)
            found = support.find_top_level(APP_NAME, 60)
            return process, found

        def a_silent_install_puts_the_program_in_place(failures):
            status = run_installer("/S")
            if status != 0:
                failures.append(f"the silent install ended with {status}")
            for path in (installed_exe, os.path.join(installed, "Orvo.dll"),
                         os.path.join(installed, "uninstall.exe"), shortcut,
                         os.path.join(installed, "language", "1033.lan")):
                if not os.path.exists(path):
                    failures.append(f"{path} is missing after the install")
            if reg_value(setup, UNINSTALL_KEY, "DisplayVersion") != version:
                failures.append("the Uninstall key's DisplayVersion is "
                                f"{reg_value(setup, UNINSTALL_KEY, 'DisplayVersion')!r}")
            uninstall = reg_value(setup, UNINSTALL_KEY, "UninstallString") or ""
            if not uninstall.startswith('"') or "uninstall.exe" not in uninstall:
                failures.append(f"the UninstallString is {uninstall!r}")

        def the_update_downloads_and_runs_the_newer_installer(failures):
            nonlocal program
            program, found = start_installed()
            if found is None:
                failures.append("the installed program showed no window")
                return
            window = MainWindow(setup, "start.txt")
            window.process = program
            dialog = open_settings(window, failures, by_button=False)
            if dialog is None:
                return
            if screenshots:
                dialog.screenshot(os.path.join(screenshots, "settings_installed.png"))
            dialog.click("check for updates")
            if not answer_box(True, failures):
                return
            try:
                status = program.wait(timeout=90)
                if status != 0:
                    failures.append(f"the program ended with {status} for the installer")
            except subprocess.TimeoutExpired:
                failures.append("the program did not end for the installer within 90 s")
                if support.window_shown(MESSAGE_BOX_TITLE):
                    failures.append("a message box shows (the installer did not start?)")
                return
            if not wait_for(lambda: reg_value(setup, UNINSTALL_KEY, "DisplayVersion") ==
                            NEW_VERSION, 90):
                failures.append("the newer version was not installed: DisplayVersion is "
                                f"{reg_value(setup, UNINSTALL_KEY, 'DisplayVersion')!r}")
            wanted = [f"/software-upgrade/tavik/release/version",
                      f"/software-upgrade/tavik/release///mouse-setup-{NEW_VERSION}.zip"]
            if QuietHandler.requested[-2:] != wanted:
                failures.append(f"the server was asked for {QuietHandler.requested}")
            temp = os.path.join(local, f"{APP_NAME} Files", "temp")
            left = sorted(os.listdir(temp)) if os.path.isdir(temp) else []
            if left != [f"mouse-setup-{NEW_VERSION}.exe"]:
                failures.append(f"the download folder holds {left}")

        def an_install_ends_a_running_copy_first(failures):
            nonlocal program
            program, found = start_installed()
            if found is None:
                failures.append("the installed program showed no window")
                return
            status = run_installer("/S")
            if status != 0:
                failures.append(f"the install ended with {status}")
            try:
                program.wait(timeout=20)
            except subprocess.TimeoutExpired:
                failures.append("the running copy still runs after the install")
            if reg_value(setup, UNINSTALL_KEY, "DisplayVersion") != version:
                failures.append("the reinstall did not take")

        def a_silent_uninstall_keeps_the_settings_unless_purged(failures):
            support.run_wine(setup, "reg.exe", "add", RUN_KEY, "/v", APP_NAME, "/t", "REG_SZ",
                             "/d", f'"{installed_exe}" -autorun', "/f")
            uninstaller = support.windows_path(setup, os.path.join(installed, "uninstall.exe"))
            support.run_wine(setup, uninstaller, "/S", timeout=120)
            # The uninstaller runs from a copy and returns at once: its work is waited for.
            if not wait_for(lambda: not os.path.exists(installed_exe), 60):
                failures.append("the program is still installed")
            for path in (shortcut, os.path.join(installed, "Orvo.dll")):
                if os.path.exists(path):
                    failures.append(f"{path} is left after the uninstall")
            if reg_value(setup, RUN_KEY, APP_NAME) is not None:
                failures.append("the Run value is left after the uninstall")
            if key_exists(setup, UNINSTALL_KEY):
                failures.append("the Uninstall key is left")
            if not key_exists(setup, support.APPLICATION_KEY):
                failures.append("the settings key went without /PURGE")
            if run_installer("/S") != 0:
                failures.append("the install before the purge failed")
                return
            support.run_wine(setup, uninstaller, "/S", "/PURGE", timeout=120)
            if not wait_for(lambda: not key_exists(setup, support.APPLICATION_KEY), 60):
                failures.append("/PURGE left the settings key")
            if os.path.exists(os.path.join(local, f"{APP_NAME} Files")):
                failures.append("/PURGE left the settings folder")

        cases.run("a silent install puts the program, its uninstaller and its shortcut in "
                  "place", a_silent_install_puts_the_program_in_place)
        cases.run("the software update downloads, unpacks and runs the newer installer",
                  the_update_downloads_and_runs_the_newer_installer)
        cases.run("an install ends a running copy first", an_install_ends_a_running_copy_first)
        cases.run("a silent uninstall removes the program and its Run value and keeps the "
                  "settings unless /PURGE", a_silent_uninstall_keeps_the_settings_unless_purged)
    finally:
        if program is not None and program.poll() is None:
            pointer.stop(program)
        if server is not None:
            server.close()
        shutil.rmtree(work, ignore_errors=True)
        delete_value(setup, RUN_KEY, APP_NAME)
        support.run_wine(setup, "reg.exe", "delete", UNINSTALL_KEY, "/f")


GROUPS = {"settings": settings_group, "installer": installer_group}


def main():
    if len(sys.argv) not in (5, 6) or sys.argv[4] not in GROUPS:
        print(__doc__)
        return 2
    missing = support.missing_peers()
    if missing:
        print(f"skipped: {missing}")
        return support.SKIP
    setup = support.Setup(sys.argv[1], sys.argv[2], sys.argv[3])
    screenshots = sys.argv[5] if len(sys.argv) == 6 else os.environ.get("TAVIK_SCREENSHOTS")
    if screenshots:
        os.makedirs(screenshots, exist_ok=True)
    cases = support.CaseRunner()
    try:
        GROUPS[sys.argv[4]](setup, cases, screenshots)
    except (RuntimeError, OSError, subprocess.SubprocessError) as error:
        print(f"[ FAIL ] {sys.argv[4]}: {error}")
        return 1
    return cases.status()


if __name__ == "__main__":
    sys.exit(main())
