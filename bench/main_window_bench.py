#!/usr/bin/env python3
"""Figures of the main window under Wine, on a private X server and the simulated mouse:

  startup  launch to the first painted frame, seen from outside (the window mapped and its
           pixels no longer the empty background), beside the program's own figure from the
           first line of TAVIK_PAINT_LOG; the first run after the server started is the cold one
  paint    paint times over a tour of views and tabs (real clicks on the targets that
           TAVIK_UI_STATE gives) and of the window hidden to the tray and shown again, read
           from TAVIK_PAINT_LOG; resident memory after start-up and after the tour; then the
           paints of the pointer moving onto a caption button and onto a device card and off
  idle     wake-ups per second (context switches of every thread) of the program and of the
           server while the program sits hidden in the tray (-autorun), and while shown
  pages    click -> report: from a real click on a report-rate card (XTest, timed here) to
           the report's line in the program's trace (--trace=FILE), p50/p99; the page
           handler's own time from TAVIK_HANDLER_LOG, p99; a page switch's paint (tabs
           buttons, performance and settings in turn), p50/p99
  light    a brightness drag on the lighting tab (xdotool, a few pixels every few ms): light
           reports per second at the mouse while the thumb moves, against the slider moves,
           and the shortest gap between two reports; then the colour dialog of a colour slot:
           click -> its window's first painted frame, p50/max
  macros   a 200-event recording (xdotool typing into the window): from the last key to the
           last chunk of the macro image in the trace, the time the user waits for the mouse;
           the paints while the recording adds its rows, p50/p99; the import of a 200-event
           macro file through the file dialog, from Enter to the macro in the list

It prints figures and asserts nothing. Run: bench/main_window_bench.py [--exe PATH]
[--before PATH] [--runs N] [--tours N] [--reshows N] [--idle-seconds S] [--settle-seconds S]
[--clicks N] [--palettes N] [startup] [paint] [idle] [pages] [light] [macros]. With --before,
that build is measured first in the same run and a table puts the two side by side. The
machine's load is printed beside each
section: measure when it is low.
"""

import argparse
import ctypes
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
WINDOW_TITLE = b"Tavik Mouse"
PROCESS_NAME = "Tavik Mouse.exe"
HOME_TAB = 1
CLOSE_BUTTON = 39  # the caption's close button: hides the window to the tray
MINIMISE_BUTTON = 40  # a caption button whose hover is measured
HOVER_ROUNDS = 4
# A step has ended when no paint has been logged for this long.
PAINT_QUIET_SECONDS = 0.3
POLL_SECONDS = 0.005
SECTIONS = ("startup", "paint", "idle", "pages", "light", "macros")
MACRO_TAB = 4
NEW_MACRO = 120
IMPORT_MACRO = 121
RECORD = 138
MACRO_LIST = 119
EVENTS_HEADING = 1202
MACRO_CHUNK_PREFIX = "> 06 31"
REPORT_RATE_CARDS = 112
PAGE_TABS = (2, 3, 6)  # buttons, performance, settings
# The start of the report that sets the report rate: 06 13 02 00 00 02.
REPORT_RATE_PREFIX = "> 06 13 02 00 00 02"
LIGHT_TAB = 5
LIGHT_MODES = 178
BRIGHTNESS_SLIDER = 186
FIRST_COLOUR_SLOT = 200
# The start of the report that writes a light mode's block: 06 21 20 00 00 01.
LIGHT_PREFIX = "> 06 21 20 00 00 01"
PALETTE_TITLE = b"PaletteDlg"
PALETTE_CLOSE = (295, 30)  # the colour dialog's close button, in its client area


class XImageFunctions(ctypes.Structure):
    _fields_ = [(name, ctypes.c_void_p) for name in ("create_image", "destroy_image", "get_pixel",
                                                      "put_pixel", "sub_image", "add_pixel")]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("f", XImageFunctions)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
DESTROY_IMAGE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(XImage))
IS_VIEWABLE = 2
Z_PIXMAP = 2


class Screen:
    """The private X server read through Xlib directly: a poll costs a few milliseconds,
    where starting `import` or `xdotool` for each one would cost tens."""

    def __init__(self, display):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                 ctypes.POINTER(ctypes.c_void_p)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                           ctypes.POINTER(XWindowAttributes)]
        x.XGetImage.restype = ctypes.POINTER(XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
        self._x = x
        # A window that goes away between listing and reading is not an error worth dying for.
        self._on_error = X_ERROR_HANDLER(lambda display, event: 0)
        x.XSetErrorHandler(self._on_error)
        self._display = x.XOpenDisplay(display.encode())
        if not self._display:
            raise RuntimeError(f"cannot open the X display {display}")
        self._root = x.XDefaultRootWindow(self._display)
        self._xtest = None

    def click(self):
        """A left click through XTest, flushed; returns the epoch time of its release (the
        controls act on the release)."""
        if self._xtest is None:
            self._xtest = ctypes.CDLL("libXtst.so.6")
            self._xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                                         ctypes.c_int, ctypes.c_ulong]
            self._x.XFlush.argtypes = [ctypes.c_void_p]
        self._xtest.XTestFakeButtonEvent(self._display, 1, 1, 0)
        self._x.XFlush(self._display)
        time.sleep(0.03)
        self._xtest.XTestFakeButtonEvent(self._display, 1, 0, 0)
        self._x.XFlush(self._display)
        return time.time()

    def find_window(self, title):
        """(x, y, width, height) of a viewable top-level window with this title, or None."""
        x = self._x
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not x.XQueryTree(self._display, self._root, ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count)):
            return None
        found = None
        try:
            for index in range(count.value):
                window = children[index]
                attributes = XWindowAttributes()
                if not x.XGetWindowAttributes(self._display, window, ctypes.byref(attributes)):
                    continue
                if attributes.map_state != IS_VIEWABLE or attributes.width < 64:
                    continue
                name = ctypes.c_void_p()
                if not x.XFetchName(self._display, window, ctypes.byref(name)) or not name:
                    continue
                matches = ctypes.string_at(name) == title
                x.XFree(name)
                if matches:
                    found = (attributes.x, attributes.y, attributes.width, attributes.height)
                    break
        finally:
            if children:
                x.XFree(children)
        return found

    def grab(self, box):
        """The screen's pixels in box (x, y, width, height), as the server holds them."""
        left, top, width, height = box
        image = self._x.XGetImage(self._display, self._root, left, top, width, height,
                                  0xFFFFFFFF, Z_PIXMAP)
        if not image:
            return None
        try:
            return ctypes.string_at(image.contents.data,
                                    image.contents.bytes_per_line * image.contents.height)
        finally:
            DESTROY_IMAGE(image.contents.f.destroy_image)(image)


def is_blank(pixels):
    """One colour over the whole area: nothing drawn yet (the server's background, or the
    window's before its first paint)."""
    if not pixels:
        return True
    return pixels.count(pixels[:4]) * 4 == len(pixels)


def load_average():
    with open("/proc/loadavg") as file:
        return " ".join(file.read().split()[:3])


def percentile(values, fraction):
    """Nearest-rank percentile."""
    ordered = sorted(values)
    rank = max(1, min(len(ordered), int(-(-fraction * len(ordered) // 1))))
    return ordered[rank - 1]


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


class WineSession:
    """A private Xvfb and the project's Wine prefix with its server started on it, set up by
    the functions of scripts/wine-env.sh."""

    def __init__(self):
        self.env = None
        self.xvfb_pid = None

    def start(self):
        report = tempfile.NamedTemporaryFile(prefix="tavik-bench-env-", delete=False)
        report.close()
        # The Wine desktop belongs to the display its server started with: the prefix's
        # server is stopped and started again on our own Xvfb. Every output goes away from
        # our pipes: the persistent server keeps what it inherited open.
        script = (f'source "{ROOT}/scripts/wine-env.sh" && '
                  'wineserver -k 2>/dev/null; tavik_xvfb_start && tavik_wine_prepare && '
                  f'{{ echo "TAVIK_XVFB_PID=$tavik_xvfb_pid"; env; }} > "{report.name}"')
        subprocess.run(["bash", "-c", script], stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False,
                       timeout=300)
        values = {}
        with open(report.name) as file:
            for line in file:
                key, separator, value = line.rstrip("\n").partition("=")
                if separator:
                    values.setdefault(key, value)
        os.unlink(report.name)
        if "DISPLAY" not in values or "WINEPREFIX" not in values:
            raise RuntimeError("the Xvfb or the Wine prefix did not start")
        self.xvfb_pid = int(values["TAVIK_XVFB_PID"]) if values.get("TAVIK_XVFB_PID") else None
        self.env = dict(os.environ)
        for key in ("DISPLAY", "WINEPREFIX", "WINEARCH", "WINEDEBUG", "WINEDLLOVERRIDES"):
            if key in values:
                self.env[key] = values[key]

    def stop(self):
        if self.env is not None:
            subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False, timeout=60)
        if self.xvfb_pid:
            try:
                os.kill(self.xvfb_pid, 15)
            except ProcessLookupError:
                pass
            self.xvfb_pid = None

    def wineserver_pid(self):
        prefix = self.env["WINEPREFIX"].encode()
        for entry in pathlib.Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                if not (entry / "comm").read_text().strip().startswith("wineserver"):
                    continue
                if b"WINEPREFIX=" + prefix in (entry / "environ").read_bytes().split(b"\0"):
                    return int(entry.name)
            except OSError:
                continue
        return None


class Program:
    """One run of the program under Wine. The `wine` launcher execs the loader, so the pid
    we start is the program's own Wine process."""

    def __init__(self, session, exe, arguments, work, hooks=True):
        self.paint_log = work / "paint.log"
        self.ui_state = work / "ui-state.txt"
        self.handler_log = work / "handlers.log"
        self.trace = work / "trace.txt"
        for path in (self.paint_log, self.ui_state, self.handler_log, self.trace):
            if path.exists():
                path.unlink()
        env = dict(session.env)
        if hooks:
            env["TAVIK_PAINT_LOG"] = windows_path(self.paint_log)
            env["TAVIK_UI_STATE"] = windows_path(self.ui_state)
            env["TAVIK_HANDLER_LOG"] = windows_path(self.handler_log)
            env["TAVIK_TRACE"] = windows_path(self.trace)
        self.started = time.perf_counter()
        self.process = subprocess.Popen(["wine", str(exe), *arguments], env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.pid = self.process.pid

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.alive():
            self.process.kill()
        self.process.wait(timeout=30)

    def paints(self):
        """(duration in microseconds, milliseconds since process start) of every paint logged."""
        try:
            text = self.paint_log.read_text()
        except OSError:
            return []
        lines = []
        for line in text.splitlines():
            fields = line.split()
            if len(fields) != 2:
                continue  # a line still being written
            try:
                lines.append((float(fields[0]), float(fields[1])))
            except ValueError:
                continue
        return lines

    def trace_lines(self):
        """(epoch seconds, rest of the line) of every report the program traced."""
        try:
            text = self.trace.read_text()
        except OSError:
            return []
        lines = []
        for line in text.splitlines():
            stamp, _, rest = line.partition(" ")
            try:
                lines.append((float(stamp) / 1000.0, rest))
            except ValueError:
                continue
        return lines

    def handler_times(self):
        """Microseconds of every page handler the program logged."""
        try:
            text = self.handler_log.read_text()
        except OSError:
            return []
        return [float(line.split()[0]) for line in text.splitlines() if len(line.split()) == 3]

    def state(self):
        try:
            text = self.ui_state.read_text(encoding="utf-8")
        except OSError:
            return None
        values = {}
        for line in text.splitlines():
            key, separator, value = line.partition("=")
            if separator:
                values[key] = value
        return values

    def wait_paint_quiet(self, seconds=PAINT_QUIET_SECONDS, timeout=5.0):
        deadline = time.monotonic() + timeout
        count = len(self.paints())
        quiet_since = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = len(self.paints())
            if now != count:
                count = now
                quiet_since = time.monotonic()
            elif time.monotonic() - quiet_since >= seconds:
                return True
        return False


def memory(pid):
    """(VmRSS, private resident) in kB; private is None without smaps_rollup."""
    rss = None
    private = None
    try:
        for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    except OSError:
        return None, None
    try:
        total = 0
        for line in pathlib.Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
            if line.startswith(("Private_Clean:", "Private_Dirty:")):
                total += int(line.split()[1])
        private = total
    except OSError:
        pass
    return rss, private


def thread_switches(pid):
    """{tid: (name, voluntary + nonvoluntary context switches)} of every thread of pid."""
    threads = {}
    try:
        tasks = list(pathlib.Path(f"/proc/{pid}/task").iterdir())
    except OSError:
        return threads
    for task in tasks:
        try:
            fields = dict(line.split(":", 1)
                          for line in (task / "status").read_text().splitlines() if ":" in line)
        except OSError:
            continue
        switches = (int(fields.get("voluntary_ctxt_switches", "0")) +
                    int(fields.get("nonvoluntary_ctxt_switches", "0")))
        threads[int(task.name)] = (fields.get("Name", "?").strip(), switches)
    return threads


def switch_rates(before, after, seconds):
    """Per-thread wake-ups per second between two thread_switches samples; a thread born in
    between counts from zero, one that ended in between is lost."""
    rates = []
    for tid, (name, switches) in after.items():
        start = before.get(tid, (name, 0))[1]
        rates.append((tid, name, (switches - start) / seconds))
    return sorted(rates, key=lambda rate: -rate[2])


def kb_to_mb(value):
    return "n/a" if value is None else f"{value / 1024:.1f} MB"


def format_memory(pid):
    rss, private = memory(pid)
    text = f"VmRSS {kb_to_mb(rss)}"
    if private is not None:
        text += f", private {kb_to_mb(private)}"
    return text


def ms(seconds):
    return f"{seconds * 1000:.0f} ms"


class Bench:
    def __init__(self, options, session, screen, work):
        self.options = options
        self.session = session
        self.screen = screen
        self.work = work
        self.grab_seconds = []  # what each read of the window's pixels took
        self.launches = 0
        self.figures = {}  # summary line -> figure, for the side-by-side table

    def note(self, label, value):
        self.figures[label] = value

    def launch(self, *arguments, hooks=True):
        self.launches += 1
        return Program(self.session, self.options.exe, ["--simulate", *arguments], self.work,
                       hooks)

    def finish(self, program):
        program.stop()
        # The server tidies up after the process (its windows, the tray icon, the
        # single-instance mutex) before the next one starts.
        time.sleep(1.0)

    def time_first_frame(self):
        """(mapped, first painted, program's own figure) in seconds, or None where not seen."""
        program = self.launch()
        mapped = painted = None
        deadline = program.started + 60
        while time.perf_counter() < deadline and program.alive():
            box = self.screen.find_window(WINDOW_TITLE)
            if box is not None:
                if mapped is None:
                    mapped = time.perf_counter() - program.started
                grab_start = time.perf_counter()
                pixels = self.screen.grab(box)
                self.grab_seconds.append(time.perf_counter() - grab_start)
                if not is_blank(pixels):
                    painted = time.perf_counter() - program.started
                    break
            time.sleep(POLL_SECONDS)
        own = None
        wait_log = time.monotonic() + 5
        while own is None and time.monotonic() < wait_log:
            paints = program.paints()
            if paints:
                own = paints[0][1] / 1000
            else:
                time.sleep(0.05)
        self.finish(program)
        return mapped, painted, own

    def startup(self):
        print(f"== start-up to the first painted frame (load {load_average()})")
        print("   outside: from the launch to the first poll that finds the window mapped with "
              "its pixels\n   not one colour; own: the first line of the program's paint log")
        first_label = ("cold (the first start since the server started)" if self.launches == 0
                       else "first run (not cold: the program ran before in this session)")
        runs = [self.time_first_frame() for _ in range(self.options.runs + 1)]
        poll = statistics.median(self.grab_seconds) if self.grab_seconds else 0

        def describe(run):
            mapped, painted, own = run
            parts = [f"painted {ms(painted) if painted is not None else 'never seen'}",
                     f"mapped {ms(mapped) if mapped is not None else 'never'}",
                     f"own {ms(own) if own is not None else 'no log'}"]
            return ", ".join(parts)

        print(f"   {first_label}: {describe(runs[0])}")
        warm = runs[1:]
        painted = [run[1] for run in warm if run[1] is not None]
        own = [run[2] for run in warm if run[2] is not None]
        print(f"   warm, {len(warm)} runs: painted median {ms(statistics.median(painted))}, "
              f"max {ms(max(painted))}" if painted else "   warm: no painted frame seen")
        if painted:
            self.note("start-up to first painted frame, warm median",
                      ms(statistics.median(painted)))
        if own:
            print(f"   warm, program's own: median {ms(statistics.median(own))}, "
                  f"max {ms(max(own))}")
        for index, run in enumerate(warm, 1):
            print(f"     warm run {index}: {describe(run)}")
        print(f"   a poll of the window's pixels takes {poll * 1000:.1f} ms, then "
              f"{POLL_SECONDS * 1000:.0f} ms of sleep; "
              f"load after: {load_average()}")

    def run_step(self, program, box, point, expected):
        """Clicks point (client coordinates), or hides and shows the window again when point
        is None; returns the paints logged and whether the window then showed what expected
        names."""
        first = len(program.paints())
        if point is None:
            reached, first = self.reshow(program, box)
        else:
            self.click(box, point)
            reached = False
            deadline = time.monotonic() + 3
            while not reached and time.monotonic() < deadline:
                reached = (program.state() or {}).get(expected[0]) == expected[1]
                if not reached:
                    time.sleep(0.02)
        program.wait_paint_quiet()
        return program.paints()[first:], reached

    def reshow(self, program, box):
        """Hides the window to the tray (its caption's close button, or Alt+F4 where it has
        none); starting the program again shows the running one (the single-instance path),
        which paints the whole window. Returns whether it showed again, and how many paints
        had been logged before it did. An exposure from X would not do: Wine puts back the
        window's pixels from its own copy, with no WM_PAINT."""
        state = program.state() or {}
        if f"rect.{CLOSE_BUTTON}" in state:
            self.click(box, centre(state[f"rect.{CLOSE_BUTTON}"]))
        else:
            self.click(box, (box[2] // 2, box[3] - 20))
            self.xdotool("key", "alt+F4")
        hidden = wait_until(lambda: self.screen.find_window(WINDOW_TITLE) is None, 3)
        program.wait_paint_quiet()
        # The paints of the click itself (hover, press) are not the ones asked for.
        first = len(program.paints())
        if not hidden:
            return False, first
        subprocess.run(["wine", str(self.options.exe), "--simulate"], env=self.session.env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False, timeout=60)
        shown = wait_until(lambda: self.screen.find_window(WINDOW_TITLE) is not None, 3)
        return shown, first

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.session.env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def click(self, box, point):
        # A pixel beside the target first: the pointer may already rest on it, and a window
        # that appeared under a still pointer has not seen it arrive.
        x, y = box[0] + point[0], box[1] + point[1]
        self.xdotool("mousemove", str(x + 1), str(y + 1))
        time.sleep(0.05)
        self.xdotool("mousemove", str(x), str(y))
        time.sleep(0.1)
        self.xdotool("click", "1")

    def paint(self):
        print(f"== paint times and memory (load {load_average()})")
        program = self.launch()
        box = None
        deadline = time.monotonic() + 60
        while box is None and time.monotonic() < deadline and program.alive():
            box = self.screen.find_window(WINDOW_TITLE)
            time.sleep(0.05)
        if box is None:
            print("   the window never showed")
            self.finish(program)
            return
        # Settled: the device list filled (when the window reports its state) and no paint
        # for a second.
        state_deadline = time.monotonic() + 10
        while time.monotonic() < state_deadline:
            state = program.state()
            if state is None or "card.0" in state:
                break
            time.sleep(0.1)
        time.sleep(1.0)
        program.wait_paint_quiet(seconds=1.0, timeout=10)
        print(f"   after start-up: {format_memory(program.pid)}")
        self.note("memory after start-up", format_memory(program.pid))
        startup_paints = len(program.paints())
        # The longest paint of each step is the full repaint it caused; the others are
        # the pointer's hover and press feedback.
        clicks = []
        reshows = []
        everything = []
        missed = []
        has_state = program.state() is not None
        for _ in range(self.options.tours):
            for what, point, expected in self.tour(program, has_state):
                logged, reached = self.run_step(program, box, point, expected)
                if not reached:
                    missed.append(what)
                durations = [duration for duration, _ in logged]
                everything += durations
                if durations:
                    (reshows if point is None else clicks).append(max(durations))
                else:
                    missed.append(f"{what} (no paint)")
        print(f"   after the tour: {format_memory(program.pid)}")
        self.note("memory after the tour", format_memory(program.pid))
        if has_state:
            self.hovers(program, box)
        if not program.paints():
            print("   no paint log: the window does not write TAVIK_PAINT_LOG")
        else:
            print(f"   paints logged during start-up: {startup_paints}")
            self.note("full paint p50/p99", report_durations("full repaints, all steps",
                                                             clicks + reshows))
            self.note("page switch p50/p99",
                      report_durations("  view and tab changes (clicks)", clicks))
            report_durations("  hidden to the tray and shown again", reshows)
            report_durations("every paint during the tour", everything)
        if not has_state:
            print("   no TAVIK_UI_STATE file: the tour is hide-and-show steps only")
        if missed:
            print(f"   steps that did not show what they should: {', '.join(sorted(set(missed)))}"
                  f" ({len(missed)} times)")
        print(f"   load after: {load_average()}")
        self.finish(program)

    def hover_paints(self, program, box, target, away):
        """Every paint logged while the pointer moves onto target and off to away again,
        HOVER_ROUNDS times (client points)."""
        durations = []
        for _ in range(HOVER_ROUNDS):
            for point in (target, away):
                first = len(program.paints())
                self.xdotool("mousemove", str(box[0] + point[0]), str(box[1] + point[1]))
                program.wait_paint_quiet()
                durations += [duration for duration, _ in program.paints()[first:]]
        return durations

    def hovers(self, program, box):
        """The pointer onto a caption button and onto the first device card and off again:
        each paint is the hover (or its end) of one control."""
        state = program.state() or {}
        button = state.get(f"rect.{MINIMISE_BUTTON}")
        if button is None:
            print("   hover: the caption button is not in the state file")
            return
        left, top, right, bottom = (int(v) for v in button.split(","))
        # Caption area left of the buttons: no control there reacts to the pointer.
        away = (max(left - 200, 5), (top + bottom) // 2)
        self.note("caption-button hover p50/p99", report_durations(
            "caption-button hover, on and off", self.hover_paints(program, box,
                                                                   centre(button), away)))
        if state.get("view") != "device-list" and f"tab_item.{HOME_TAB}" in state:
            self.run_step(program, box, centre(state[f"tab_item.{HOME_TAB}"]),
                          ("view", "device-list"))
            state = program.state() or {}
        if "card.0" in state:
            self.note("device-card hover p50/p99", report_durations(
                "device-card hover, on and off", self.hover_paints(program, box,
                                                                    centre(state["card.0"]),
                                                                    away)))
        else:
            print("   hover: no device card in the state file")

    def pages(self):
        print(f"== pages: click -> report, handler time, page switches (load {load_average()})")
        program = self.launch()
        box = None
        deadline = time.monotonic() + 60
        while box is None and time.monotonic() < deadline and program.alive():
            box = self.screen.find_window(WINDOW_TITLE)
            time.sleep(0.05)
        opened = box is not None and wait_until(
            lambda: "card.0" in (program.state() or {}), 20)
        if opened:
            self.click(box, centre(program.state()["card.0"]))
            opened = wait_until(lambda: (program.state() or {}).get("view") == "device", 10)
        if not opened:
            print("   the device view never showed")
            self.finish(program)
            return
        time.sleep(1.0)
        switches = []
        for _ in range(self.options.tours):
            for tab in PAGE_TABS:
                state = program.state() or {}
                if f"tab_item.{tab}" not in state:
                    continue
                logged, reached = self.run_step(program, box, centre(state[f"tab_item.{tab}"]),
                                                ("tab", str(tab)))
                if reached and logged:
                    switches.append(max(duration for duration, _ in logged))
        report_durations("page switch paint", switches)
        state = program.state() or {}
        if f"tab_item.{PAGE_TABS[1]}" in state:
            self.run_step(program, box, centre(state[f"tab_item.{PAGE_TABS[1]}"]),
                          ("tab", str(PAGE_TABS[1])))
            time.sleep(0.5)
        state = program.state() or {}
        latencies = []
        missing = 0
        for click in range(self.options.clicks):
            card = state.get(f"item.{REPORT_RATE_CARDS}.{1 + click % 2}")
            if card is None:
                break
            x, y = centre(card)
            self.xdotool("mousemove", str(box[0] + x), str(box[1] + y))
            time.sleep(0.15)
            seen = len(program.trace_lines())
            clicked = self.screen.click()
            if not wait_until(lambda: any(rest.startswith(REPORT_RATE_PREFIX)
                                          for _, rest in program.trace_lines()[seen:]), 3):
                missing += 1
                continue
            sent = next(stamp for stamp, rest in program.trace_lines()[seen:]
                        if rest.startswith(REPORT_RATE_PREFIX))
            latencies.append((sent - clicked) * 1e6)
            time.sleep(0.1)
        report_durations("click -> report at the mouse", latencies, "clicks")
        if missing:
            print(f"   clicks whose report never showed in the trace: {missing}")
        handlers = program.handler_times()
        report_durations("page handler's own time", handlers, "notifications")
        print(f"   load after: {load_average()}")
        self.finish(program)

    def open_device_tab(self, program, tab):
        """The window's box once the device view shows the tab, or None."""
        box = None
        deadline = time.monotonic() + 60
        while box is None and time.monotonic() < deadline and program.alive():
            box = self.screen.find_window(WINDOW_TITLE)
            time.sleep(0.05)
        if box is None or not wait_until(lambda: "card.0" in (program.state() or {}), 20):
            return None
        self.click(box, centre(program.state()["card.0"]))
        if not wait_until(lambda: (program.state() or {}).get("view") == "device", 10):
            return None
        self.click(box, centre(program.state()[f"tab_item.{tab}"]))
        if not wait_until(lambda: (program.state() or {}).get("tab") == str(tab), 10):
            return None
        time.sleep(0.5)
        return box

    def macros(self):
        print(f"== macros: record 200 events -> image at the mouse, paints, import "
              f"(load {load_average()})")
        program = self.launch()
        box = self.open_device_tab(program, MACRO_TAB)
        if box is None:
            print("   the macros tab never showed")
            self.finish(program)
            return
        self.click(box, centre(program.state()[f"rect.{NEW_MACRO}"]))
        wait_until(lambda: f"item_text.{MACRO_LIST}.0" in (program.state() or {}), 5)
        self.click(box, centre(program.state()[f"rect.{RECORD}"]))
        if not wait_until(lambda: (program.state() or {}).get(f"text.{RECORD}") == "Stop", 5):
            print("   the recording never started")
            self.finish(program)
            return
        x, y = centre(program.state()[f"rect.{EVENTS_HEADING}"])
        self.xdotool("mousemove", str(box[0] + x), str(box[1] + y))
        time.sleep(0.3)
        first_paint = len(program.paints())
        seen = len(program.trace_lines())
        # 100 keys give 200 events: the last release ends the recording and starts the upload.
        self.xdotool("type", "--delay", "15", "abcdefghij" * 10)
        typed = time.time()
        uploaded = wait_until(lambda: any(
            rest.startswith(MACRO_CHUNK_PREFIX) and int(rest.split()[3], 16) < 59
            for _, rest in program.trace_lines()[seen:]), 20)
        rows = [duration for duration, _ in program.paints()[first_paint:]]
        if uploaded:
            last = max(stamp for stamp, rest in program.trace_lines()[seen:]
                       if rest.startswith(MACRO_CHUNK_PREFIX))
            chunks = sum(1 for _, rest in program.trace_lines()[seen:]
                         if rest.startswith(MACRO_CHUNK_PREFIX))
            waited = (last - typed) * 1000
            print(f"   last key -> last image chunk at the mouse: {waited:.0f} ms "
                  f"({chunks} chunks)")
            self.note("macro 200 events: last key -> image at the mouse", f"{waited:.0f} ms")
        else:
            print("   no macro image reached the mouse")
        self.note("macro recording: paint per added row p50 / p99",
                  report_durations("paints while the recording adds rows", rows))

        macro_file = self.work / "macro-200.xml"
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<macro>",
                 '<macroinfo macro_name="Bench" macro_type="0" play_times="1" delay_type="1" '
                 'delay_time="10"/>', "<macroitems>"]
        for index in range(200):
            arrow = "\u2193" if index % 2 == 0 else "\u2191"
            lines.append(f'<item index="{index}" type="{2 + index % 2}" value="65" '
                         f'timestamp="20" desc="{arrow}  A"/>')
        lines += ["</macroitems>", "</macro>"]
        macro_file.write_bytes("\r\n".join(lines).encode("utf-8") + b"\r\n")
        count = sum(1 for key in (program.state() or {})
                    if key.startswith(f"item_text.{MACRO_LIST}."))
        self.click(box, centre(program.state()[f"rect.{IMPORT_MACRO}"]))
        dialog = None
        deadline = time.monotonic() + 15
        while dialog is None and time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--name", "^Open$"], env=self.session.env,
                                   capture_output=True, text=True).stdout.split()
            dialog = found[0] if found else None
            time.sleep(0.1)
        if dialog is None:
            print("   the file dialog never opened")
            self.finish(program)
            return
        time.sleep(0.5)
        self.xdotool("windowfocus", "--sync", dialog)
        self.xdotool("type", "--delay", "10", windows_path(macro_file))
        self.xdotool("key", "Return")
        pressed = time.monotonic()
        if wait_until(lambda: f"item_text.{MACRO_LIST}.{count}" in (program.state() or {}), 15):
            took = (time.monotonic() - pressed) * 1000
            print(f"   import of a 200-event macro file, Enter -> in the list: {took:.0f} ms")
            self.note("macro import of 200 events", f"{took:.0f} ms")
        else:
            print("   the imported macro never showed")
        # Showing a macro of 200 events: the page handler's own time for a click on it.
        time.sleep(1.0)
        handled = len(program.handler_times())
        state = program.state() or {}
        if f"item.{MACRO_LIST}.0" in state:
            self.click(box, centre(state[f"item.{MACRO_LIST}.0"]))
            wait_until(lambda: len(program.handler_times()) > handled, 5)
            report_durations("a click showing a 200-event macro (handler)",
                             program.handler_times()[handled:], "notifications")
        self.finish(program)

    def open_light_tab(self, program):
        """The window's box once the lighting tab shows its modes, or None."""
        box = self.open_device_tab(program, LIGHT_TAB)
        if box is None or not wait_until(
                lambda: (program.state() or {}).get(f"value.{LIGHT_MODES}") == "1" and
                (program.state() or {}).get(f"visible.{BRIGHTNESS_SLIDER}") == "1", 20):
            return None
        return box

    def light(self):
        print(f"== light: reports of a brightness drag, the colour dialog's first frame "
              f"(load {load_average()})")
        program = self.launch()
        box = self.open_light_tab(program)
        if box is None:
            print("   the lighting tab never showed its modes")
            self.finish(program)
            return
        time.sleep(1.0)
        slider = [int(v) for v in program.state()[f"rect.{BRIGHTNESS_SLIDER}"].split(",")]
        y = box[1] + (slider[1] + slider[3]) // 2
        left, right = box[0] + slider[0] + 10, box[0] + slider[2] - 10
        self.xdotool("mousemove", str(left), str(y))
        time.sleep(0.2)
        seen = len(program.trace_lines())
        self.xdotool("mousedown", "1")
        start = time.time()
        moves = 0
        # Two passes over the track, two pixels at a time: far more moves than reports.
        for target in (right, left):
            x = left if target == right else right
            step = 2 if target > x else -2
            while (target - x) * step > 0:
                x += step
                self.xdotool("mousemove", str(x), str(y))
                moves += 1
                time.sleep(0.004)
        end = time.time()
        time.sleep(0.3)
        self.xdotool("mouseup", "1")
        time.sleep(1.0)
        stamps = [stamp for stamp, rest in program.trace_lines()[seen:]
                  if rest.startswith(LIGHT_PREFIX) and start <= stamp <= end + 0.05]
        seconds = end - start
        rate = len(stamps) / seconds if seconds > 0 else 0
        gaps = [(b - a) * 1000 for a, b in zip(stamps, stamps[1:])]
        print(f"   drag of {seconds:.2f} s, {moves} pointer moves ({moves / seconds:.0f}/s): "
              f"{len(stamps)} light reports, {rate:.1f} reports/s")
        if gaps:
            print(f"   gap between reports: min {min(gaps):.1f} ms, "
                  f"median {statistics.median(gaps):.1f} ms")
        self.note("light reports/s during a drag", f"{rate:.1f}")

        slot = program.state().get(f"rect.{FIRST_COLOUR_SLOT}")
        openings = []
        if slot is not None:
            # The first click chooses the slot; a click on the chosen slot opens the dialog.
            self.click(box, centre(slot))
            time.sleep(0.5)
            for _ in range(self.options.palettes):
                x, y = box[0] + centre(slot)[0], box[1] + centre(slot)[1]
                self.xdotool("mousemove", str(x), str(y))
                time.sleep(0.15)
                clicked = time.time()
                self.screen.click()
                painted = None
                deadline = time.monotonic() + 5
                while painted is None and time.monotonic() < deadline:
                    dialog = self.screen.find_window(PALETTE_TITLE)
                    if dialog is not None and not is_blank(self.screen.grab(dialog)):
                        painted = time.time()
                    else:
                        time.sleep(POLL_SECONDS)
                if painted is None or dialog is None:
                    print("   the colour dialog never painted")
                    break
                openings.append((painted - clicked) * 1000)
                self.xdotool("mousemove", str(dialog[0] + PALETTE_CLOSE[0]),
                             str(dialog[1] + PALETTE_CLOSE[1]))
                time.sleep(0.15)
                self.screen.click()
                wait_until(lambda: self.screen.find_window(PALETTE_TITLE) is None, 5)
                time.sleep(0.3)
        if openings:
            print(f"   colour dialog, click -> first frame: p50 "
                  f"{statistics.median(openings):.0f} ms, max {max(openings):.0f} ms "
                  f"({len(openings)} openings; the click's own 30 ms included)")
            self.note("colour dialog click -> first frame p50",
                      f"{statistics.median(openings):.0f} ms")
        print(f"   load after: {load_average()}")
        self.finish(program)

    def tour(self, program, has_state):
        """The steps of one tour, each (what, client point to click or None to hide and show
        the window, (state key, value) the click should show): the first device card, every
        tab item, the home tab, then the window hidden and shown again. The tab items show
        only in the device view, so their places are read once it is up."""
        if has_state:
            state = program.state() or {}
            if state.get("view") != "device-list" and f"tab_item.{HOME_TAB}" in state:
                yield ("home tab", centre(state[f"tab_item.{HOME_TAB}"]), ("view", "device-list"))
                state = program.state() or {}
            if "card.0" in state:
                yield ("device card", centre(state["card.0"]), ("view", "device"))
            state = program.state() or {}
            tabs = sorted(int(key.split(".")[1]) for key in state if key.startswith("tab_item."))
            for tab in tabs:
                if tab != HOME_TAB:
                    yield (f"tab {tab}", centre(state[f"tab_item.{tab}"]), ("tab", str(tab)))
            if HOME_TAB in tabs:
                yield ("home tab", centre(state[f"tab_item.{HOME_TAB}"]), ("view", "device-list"))
        for _ in range(self.options.reshows):
            yield ("hide and show", None, None)

    def idle(self):
        seconds = self.options.idle_seconds
        print(f"== wake-ups while idle, over {seconds:.0f} s (load {load_average()})")
        # The server also serves the prefix's own services: its rate without the program is
        # the floor the program's figure stands on.
        server = self.session.wineserver_pid()
        if server:
            before = thread_switches(server)
            started = time.monotonic()
            time.sleep(seconds)
            rates = switch_rates(before, thread_switches(server), time.monotonic() - started)
            print(f"   no program running: wineserver {sum(rate for *_, rate in rates):.1f}/s")
        for label, arguments in (("hidden in the tray (-autorun)", ["-autorun"]),
                                 ("shown, untouched", [])):
            # Without the test hooks: the state file's writes are not what a user's idle
            # program does.
            program = self.launch(*arguments, hooks=False)
            time.sleep(self.options.settle_seconds)
            server = self.session.wineserver_pid()
            program_before = thread_switches(program.pid)
            server_before = thread_switches(server) if server else {}
            started = time.monotonic()
            time.sleep(seconds)
            elapsed = time.monotonic() - started
            program_rates = switch_rates(program_before, thread_switches(program.pid), elapsed)
            server_rates = (switch_rates(server_before, thread_switches(server), elapsed)
                            if server else [])
            visible = self.screen.find_window(WINDOW_TITLE) is not None
            main_thread = min(program_rates)[2] if program_rates else 0.0
            self.note(f"idle wake-ups {label}: main thread / program",
                      f"{main_thread:.1f}/s / {sum(rate for *_, rate in program_rates):.1f}/s")
            print(f"   {label}: program {sum(rate for *_, rate in program_rates):.1f}/s over "
                  f"{len(program_rates)} threads, wineserver "
                  f"{sum(rate for *_, rate in server_rates):.1f}/s; window "
                  f"{'visible' if visible else 'not visible'}; {format_memory(program.pid)}")
            timers = multimedia_timer_threads(self.session.env)
            names = name_threads(program_rates, windows_thread_names(self.session.env),
                                 timers or ())
            print("     threads (by creation order): " +
                  ", ".join(f"{name} {rate:.1f}/s" for name, rate in names))
            if timers is None:
                print("     multimedia timer thread: the debugger could not tell")
            elif timers:
                matched = [f"{name} {rate:.1f}/s" for name, rate in names
                           if name.startswith("winmm timer")]
                ids = ", ".join(f"{tid:#x}" for tid in sorted(timers))
                print("     multimedia timer thread: " + (", ".join(matched) if matched else
                      f"Windows thread {ids}, not matched to a Linux thread"))
            else:
                print("     multimedia timer thread: none among the program's threads")
            self.finish(program)
        print(f"   load after: {load_average()}")


def windows_thread_names(env):
    """[(Windows thread id, name)] of the program's threads as Wine's debugger lists them,
    in creation order; None when the debugger cannot tell."""
    try:
        listing = subprocess.run(["winedbg", "--command", "info threads"], env=env,
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=60).stdout
    except (OSError, subprocess.TimeoutExpired):
        return None
    found = None
    current = None  # the thread list of the process being read, when it is ours
    for line in listing.splitlines():
        if line.startswith("\t"):
            if current is not None:
                fields = line.split(None, 2)
                current.append((int(fields[0], 16), fields[2].strip() if len(fields) > 2 else ""))
        else:
            fields = line.split(None, 1)
            current = [] if len(fields) == 2 and fields[1].strip() == PROCESS_NAME else None
            if current is not None:
                found = current
    return sorted(found) if found is not None else None


def multimedia_timer_threads(env):
    """Windows ids of the program's threads that run winmm's timer loop, from the backtraces
    of Wine's debugger (Wine leaves that thread unnamed); None when the debugger cannot tell.
    The debugger stops every process for a moment: call it after the measurement."""
    try:
        listing = subprocess.run(["winedbg", "--command", "bt all"], env=env,
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=120).stdout
    except (OSError, subprocess.TimeoutExpired):
        return None
    if "Backtracing for thread" not in listing:
        return None
    timers = set()
    thread = None  # the Windows id of the program's thread whose backtrace is being read
    for line in listing.splitlines():
        if line.startswith("Backtracing for thread"):
            fields = line.split()
            thread = int(fields[3], 16) if PROCESS_NAME in line else None
        elif thread is not None and ("TIME_MMSysTimeThread" in line or " in winmm " in line):
            timers.add(thread)
    return timers


def name_threads(rates, windows_threads, timer_threads=()):
    """(name, wake-ups per second) of each thread. Wine 8 gives every Linux thread the
    process's name; the Windows names are matched to Linux threads by creation order (both
    ids grow as threads are made), so the pairing is a good guess, not a certainty."""
    by_tid = sorted(rates)
    if windows_threads is None or len(windows_threads) != len(by_tid):
        return [(f"{name}[{tid}]", rate) for tid, name, rate in by_tid]
    named = []
    for (tid, _, rate), (windows_tid, name) in zip(by_tid, windows_threads):
        label = name or ("main" if tid == by_tid[0][0] else
                         "winmm timer" if windows_tid in timer_threads else "unnamed")
        named.append((f"{label}[{tid}/{windows_tid:#x}]", rate))
    return named


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.02)
    return condition()


def centre(rectangle):
    left, top, right, bottom = (int(value) for value in rectangle.split(","))
    return (left + right) // 2, (top + bottom) // 2


def report_durations(label, durations, counted="paints"):
    """Prints the durations' spread; returns "p50 / p99" for the summary."""
    if not durations:
        print(f"   {label}: none")
        return "none"
    values = [duration / 1000 for duration in durations]
    print(f"   {label}: p50 {percentile(values, 0.5):.2f} ms, p99 "
          f"{percentile(values, 0.99):.2f} ms, max {max(values):.2f} ms ({len(values)} "
          f"{counted})")
    return f"{percentile(values, 0.5):.2f} / {percentile(values, 0.99):.2f} ms"


def print_side_by_side(columns):
    """columns: [(label, {figure: value})]; one row per figure, in first-seen order."""
    rows = []
    for _, figures in columns:
        rows += [name for name in figures if name not in rows]
    width = max(len(name) for name in rows) if rows else 10
    print("== side by side")
    print("   " + "".join([f"{'':<{width}}"] + [f"  {label:<34}" for label, _ in columns]))
    for name in rows:
        print("   " + "".join([f"{name:<{width}}"] +
                              [f"  {figures.get(name, '-'):<34}" for _, figures in columns]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    build_root = pathlib.Path(os.environ.get("TAVIK_BUILD_ROOT", ROOT / "build"))
    parser.add_argument("--exe", type=pathlib.Path,
                        default=build_root / "win" / "out" / PROCESS_NAME)
    parser.add_argument("--before", type=pathlib.Path,
                        help="another build of the program, measured first in the same run "
                             "and printed beside --exe")
    parser.add_argument("--runs", type=int, default=7, help="warm start-up runs")
    parser.add_argument("--tours", type=int, default=5)
    parser.add_argument("--reshows", type=int, default=3,
                        help="hide-and-show steps in each tour")
    parser.add_argument("--idle-seconds", type=float, default=20)
    parser.add_argument("--settle-seconds", type=float, default=8)
    parser.add_argument("--clicks", type=int, default=40,
                        help="report-rate clicks timed to their report")
    parser.add_argument("--palettes", type=int, default=5,
                        help="colour dialogs opened and timed to their first frame")
    parser.add_argument("sections", nargs="*", metavar="startup|paint|idle|pages|light|macros")
    options = parser.parse_args()
    sections = options.sections or list(SECTIONS)
    unknown = [section for section in sections if section not in SECTIONS]
    if unknown:
        parser.error(f"unknown section {unknown[0]}: choose from {', '.join(SECTIONS)}")
    programs = [("this build", options.exe)]
    if options.before:
        programs = [("before", options.before), ("after", options.exe)]
    for _, exe in programs:
        if not exe.is_file():
            print(f"no program at {exe}: build the Windows tree first", file=sys.stderr)
            return 2
    for tool in ("wine", "wineserver", "Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print(f"{tool} is missing", file=sys.stderr)
            return 2
    session = WineSession()
    work = pathlib.Path(tempfile.mkdtemp(prefix="tavik-window-bench-"))
    try:
        session.start()
        screen = Screen(session.env["DISPLAY"])
        wine = subprocess.run(["wine", "--version"], capture_output=True, text=True,
                              env=session.env).stdout.strip()
        columns = []
        for label, exe in programs:
            options.exe = exe
            print(f"main window bench ({label}): {exe}, {wine}, display "
                  f"{session.env['DISPLAY']}, {os.cpu_count()} cores, load {load_average()}")
            bench = Bench(options, session, screen, work)
            for section in sections:
                getattr(bench, section)()
            columns.append((label, bench.figures))
        print_side_by_side(columns)
    finally:
        session.stop()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
