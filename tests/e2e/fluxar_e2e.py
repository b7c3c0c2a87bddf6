#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end runs of the real fluxar program, driven the way a teacher would.

Each case starts its own X server (Xvfb, on a display number the server picks
itself) and window manager (openbox), runs fluxar with a private, empty
XDG_CONFIG_HOME, drives it with xdotool, checks its windows by their titles
and the settings file it leaves on disk, and stops everything it started.

    fluxar_e2e.py FLUXAR CASE [ARTIFACT_DIR]

CASE is one of: first_run, round_trip, odd_values, killed_run, absurd_sizes,
hand_edited_file. On a failure
the visible windows are listed, a screenshot of the screen goes to
ARTIFACT_DIR (when given) and the program's own output is printed.

Only the Python standard library is used.
"""

import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

SETTINGS_RELATIVE = os.path.join("P.Quenor", "Fluxar.conf")
# Main and animation windows carry the version line, which names the program.
PROGRAM_WINDOW = "Fluxar"
PANEL_WINDOW = "Contr"          # " Contrôle"; the ASCII part keeps the match encoding-proof
SPLASH_WINDOW = "^SplashF$"
SPLASH_SECONDS = 7
SCREEN_W, SCREEN_H = 1024, 768   # the Xvfb screen, with no panel on it


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(what, predicate, timeout):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %g s waiting for %s" % (timeout, what))
        time.sleep(0.1)


def wait_until_or_not(predicate, timeout):
    deadline = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.1)
    return True


# --- the settings file --------------------------------------------------------
# INI text as the program writes it: "[group/subkey]" lines, then "name=value"
# lines. Nothing is trimmed: " 12" and "12 " are different values. Keys and
# section names escape special characters as %XX, values as \xHH; the values
# used here need neither.

def read_conf(path):
    """{(section, name): value}, in file order."""
    with open(path, "rb") as f:
        return parse_conf(f.read())


def parse_conf(data):
    """read_conf of the file's bytes."""
    values = {}
    section = ""
    for line in data.decode("utf-8").split("\n"):
        line = line[:-1] if line.endswith("\r") else line
        if not line or line[0] in ";#":
            continue
        if line.startswith("[") and line.endswith("]"):
            section = unescape_key(line[1:-1])
            continue
        name, sep, value = line.partition("=")
        check(sep, "malformed line in the settings file: %r" % line)
        values[(section, unescape_key(name))] = unescape_value(value)
    return values


def unescape_key(text):
    return re.sub(r"%([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), text)


def unescape_value(text):
    return re.sub(r"\\x([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), text)


def write_conf(path, values):
    """Writes {(section, name): value} grouped by section, in the given order."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sections = {}
    for (section, name), value in values.items():
        sections.setdefault(section, []).append((name, value))
    lines = []
    for section, pairs in sections.items():
        lines.append("[%s]" % section)
        lines.extend("%s=%s" % pair for pair in pairs)
        lines.append("")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def program_values(title, values):
    """The values of one title's group as {"Sub/Name": value}."""
    prefix = title + "/"
    return {section[len(prefix):] + "/" + name: value
            for (section, name), value in values.items() if section.startswith(prefix)}


def with_title(title, flat):
    """{"Sub/Name": value} to {(title/Sub, Name): value}."""
    out = {}
    for key, value in flat.items():
        sub, name = key.split("/")
        out[(title + "/" + sub, name)] = value
    return out


def compare(expected, actual, what):
    wrong = ["  %s: expected %r, found %r" % (key, value, actual.get(key))
             for key, value in expected.items() if actual.get(key) != value]
    check(not wrong, "%s:\n%s" % (what, "\n".join(wrong)))


# --- the desktop: Xvfb and openbox --------------------------------------------

class Desktop:
    """Xvfb with one screen and openbox; a variant overrides start."""

    def __init__(self, work):
        self.work = work
        self.server = None
        self.wm = None
        self.display = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.__exit__(None, None, None)   # no server left behind by a failed start
            raise
        return self

    def start(self):
        self.start_server(["Xvfb", "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H), "-nolisten", "tcp"],
                          "xvfb.log")
        self.start_wm()

    def start_server(self, command, log_name):
        """Starts the X server of command, which picks a free display number
        itself and writes it on the pipe given by -displayfd: cases run side
        by side."""
        read_end, write_end = os.pipe()
        log = os.path.join(self.work, log_name)
        self.server = subprocess.Popen(command + ["-displayfd", str(write_end)], pass_fds=(write_end,),
                                       stdout=subprocess.DEVNULL, stderr=open(log, "wb"))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30

        def failed(what):
            # The work folder goes at the end of the case: the log's end now.
            with open(log, "rb") as f:
                tail = f.read().decode("utf-8", "replace").strip().splitlines()[-8:]
            return Failure("%s %s:\n%s" % (command[0], what, "\n".join(tail)))

        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.server.poll() is not None:
                raise failed("did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise failed("closed its display pipe without a number")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def start_wm(self):
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(),
                                   stdout=subprocess.DEVNULL,
                                   stderr=open(os.path.join(self.work, "openbox.log"), "wb"))
        wait_until("openbox", self.wm_running, 30)

    def __exit__(self, *exc):
        for process in (self.wm, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        return False

    def env(self, **extra):
        runtime = os.path.join(self.work, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(os.environ)
        env.update(DISPLAY=self.display, XDG_RUNTIME_DIR=runtime, **extra)
        env.pop("QT_QPA_PLATFORM", None)  # CTest's offscreen setting is for the unit tests
        return env

    def run(self, *args, check_rc=True):
        result = subprocess.run(list(args), env=self.env(), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, timeout=30)
        if check_rc and result.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result

    def wm_running(self):
        if self.wm.poll() is not None:
            raise Failure("openbox ended at start (see %s/openbox.log)" % self.work)
        result = self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check_rc=False)
        return "window id" in result.stdout

    def visible(self, name):
        """Ids of the viewable windows whose title matches the pattern."""
        result = self.run("xdotool", "search", "--onlyvisible", "--name", name, check_rc=False)
        return result.stdout.split()

    def title(self, window):
        return self.run("xdotool", "getwindowname", window, check_rc=False).stdout.strip()

    def visible_titles(self):
        return sorted(self.title(w) for w in self.visible("."))

    def wait_visible(self, name, timeout=30):
        return wait_until("a visible window named %r" % name, lambda: self.visible(name), timeout)[0]

    def wait_hidden(self, name, timeout=30):
        wait_until("no visible window named %r" % name, lambda: not self.visible(name), timeout)

    def focused(self):
        return self.run("xdotool", "getwindowfocus", check_rc=False).stdout.strip()

    def activate(self, window):
        # Keys go to the focused window through XTEST, as from a keyboard;
        # the window manager gives the focus. A request made while another
        # window is closing may be dropped: ask again until it is done.
        deadline = time.monotonic() + 20
        while True:
            self.run("xdotool", "windowactivate", window, check_rc=False)
            if wait_until_or_not(lambda: self.focused() == window, 2):
                return
            if time.monotonic() > deadline:
                raise Failure("window %s never got the focus (focus on %s, active %s)"
                              % (window, self.focused(),
                                 self.run("xdotool", "getactivewindow", check_rc=False).stdout.strip()))

    def menu_open(self):
        """True while one of the program's menus shows: a window that the
        window manager does not frame (override-redirect) and that is not a
        tooltip. Qt marks a menu as such only the first time it opens."""
        for window in self.run("xdotool", "search", "--onlyvisible", "--class", "fluxar", check_rc=False).stdout.split():
            info = self.run("xwininfo", "-id", window, check_rc=False).stdout
            if "Override Redirect State: yes" not in info:
                continue
            types = self.run("xprop", "-id", window, "_NET_WM_WINDOW_TYPE", check_rc=False).stdout
            if "_NET_WM_WINDOW_TYPE_TOOLTIP" not in types:
                return True
        return False

    def keys(self, window, *keys, opens_menu=True):
        # Alt and a letter opens a menu: the next key waits until it shows,
        # however long the program takes under load. In a window without a
        # menu bar (opens_menu=False) Alt and a letter presses a button.
        self.activate(window)
        for key in keys:
            self.run("xdotool", "key", "--clearmodifiers", key)
            if opens_menu and re.fullmatch(r"alt\+[a-z]", key):
                wait_until("the menu of %s" % key, self.menu_open, 20)

    def click(self, window, x, y):
        self.activate(window)
        self.run("xdotool", "mousemove", "--window", window, str(x), str(y))
        self.run("xdotool", "click", "1")

    def geometry(self, window):
        """(x, y, width, height) of the window's client area on the screen."""
        out = self.run("xdotool", "getwindowgeometry", "--shell", window).stdout
        fields = dict(line.split("=", 1) for line in out.split())
        return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def screenshot(self, path):
        self.run("import", "-display", self.display, "-window", "root", path, check_rc=False)


# --- the program --------------------------------------------------------------

class Fluxar:
    def __init__(self, desktop, exe, config_home):
        self.desktop = desktop
        self.exe = exe
        self.config_home = config_home
        self.process = None
        self.log_path = os.path.join(desktop.work, "fluxar-%d.log" % time.monotonic_ns())

    @property
    def settings(self):
        return os.path.join(self.config_home, SETTINGS_RELATIVE)

    def start(self):
        self.started = time.monotonic()
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen([self.exe], env=self.desktop.env(XDG_CONFIG_HOME=self.config_home),
                                        stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)
        return self

    def output(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def main_window(self, timeout=30):
        """The menu window: the program's titled window while no panel shows."""
        window = self.desktop.wait_visible(PROGRAM_WINDOW, timeout)
        check(not self.desktop.visible(PANEL_WINDOW), "the control panel shows with the menu window")
        return window

    def quit_by_menu(self, window):
        self.desktop.keys(window, "alt+f", "q")   # "&Fichier", "&Quitter"
        return self.wait_end()

    def close(self, window):
        self.desktop.keys(window, "alt+F4")      # the window manager's close

    def open_animation(self, main):
        self.desktop.keys(main, "alt+f", "u")     # "&Fichier", "&Une cloison mobile"
        panel = self.desktop.wait_visible(PANEL_WINDOW)
        # The panel may map before the animation window, and the menu window
        # may not yet be gone.
        def animation_alone():
            windows = self.desktop.visible(PROGRAM_WINDOW)
            return windows if len(windows) == 1 and windows[0] != main else None
        return wait_until("the animation window alone", animation_alone, 30)[0], panel

    def close_animation(self, animation):
        self.close(animation)
        self.desktop.wait_hidden(PANEL_WINDOW)
        return self.main_window()

    def wait_end(self, timeout=30):
        try:
            rc = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("fluxar did not end within %d s" % timeout)
        check(rc == 0, "fluxar ended with status %d" % rc)
        check(not re.search(r"Sanitizer|runtime error:", self.output()), "a sanitizer spoke")
        return rc

    def rss_mib(self):
        """The program's resident memory now, in MiB."""
        with open("/proc/%d/status" % self.process.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        raise Failure("no VmRSS for fluxar")

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()


# --- the cases ----------------------------------------------------------------

DEFAULTS = {
    "MainF/X": "1", "MainF/Y": "1", "MainF/W": "510", "MainF/H": "400", "MainF/Maxis": "0",
    "DisplayF/X": "1", "DisplayF/Y": "1", "DisplayF/W": "510", "DisplayF/H": "400", "DisplayF/Maxis": "0",
    "ControlF/X": "1", "ControlF/Y": "1", "ControlF/Maxis": "0",
    "Infos/Auteur": "P.Quenor",
    "Animation/NbMolecsIndex": "7", "Animation/SizeMolecsIndex": "8",
    "Animation/SpeedMolecsIndex": "4", "Animation/PCPiston": "100",
    "Options/SplashFlag": "1", "Options/AttachFlag": "1", "Options/CounterFlag": "1",
    "Options/WheelFlag": "1", "Options/HintFlag": "1",
    "Chocs/CollisionsFlag": "0",
}


def the_title(values):
    titles = {section.split("/")[0] for section, _ in values}
    check(len(titles) == 1, "expected one title group in the settings file, found %s" % sorted(titles))
    return titles.pop()


def learn(case):
    """A first run closed through the window manager: the settings file it
    leaves gives the title group and the sizes the program writes itself."""
    config = case.config("learn")
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    splash = case.desktop.wait_visible(SPLASH_WINDOW)
    case.desktop.click(splash, 30, 30)            # a click on the logo closes the splash at once
    case.desktop.wait_hidden(SPLASH_WINDOW, 5)
    run.close(run.main_window())
    run.wait_end()
    values = read_conf(run.settings)
    title = the_title(values)
    return title, program_values(title, values)


def first_run(case):
    run = Fluxar(case.desktop, case.exe, case.config("first")).start()
    case.runs.append(run)
    case.desktop.wait_visible(SPLASH_WINDOW)
    seen = time.monotonic()
    main = run.main_window()
    check(not os.path.exists(run.settings), "the settings file exists before the end of the run")
    # The splash leaves by itself 7 s after it shows: not before 7 s from the
    # program's start, which comes before the show, and not much after it
    # was seen, which comes after; a busy machine (the sanitizer build) may
    # hold the close back by a few seconds.
    case.desktop.wait_hidden(SPLASH_WINDOW, SPLASH_SECONDS + 8)
    closed = time.monotonic()
    check(closed - run.started >= SPLASH_SECONDS, "the splash closed %.1f s after the start, before %d s"
          % (closed - run.started, SPLASH_SECONDS))
    check(closed - seen <= SPLASH_SECONDS + 3, "the splash closed %.1f s after it showed, not %d s"
          % (closed - seen, SPLASH_SECONDS))
    run.quit_by_menu(main)
    values = read_conf(run.settings)
    title = the_title(values)
    written = program_values(title, values)
    compare(DEFAULTS, written, "first-run settings")
    check(len(written["Infos/Version"]) == 35, "version text %r" % written["Infos/Version"])
    for key in ("ControlF/W", "ControlF/H"):
        check(int(written[key]) > 0, "%s = %r" % (key, written[key]))


NON_DEFAULT = {
    "MainF/X": "37", "MainF/Y": "45", "MainF/W": "620", "MainF/H": "430", "MainF/Maxis": "0",
    "DisplayF/X": "0", "DisplayF/Y": "0", "DisplayF/W": "-1", "DisplayF/H": "-1", "DisplayF/Maxis": "1",
    "ControlF/X": "300", "ControlF/Y": "200", "ControlF/Maxis": "0",
    "Animation/NbMolecsIndex": "3", "Animation/SizeMolecsIndex": "12",
    "Animation/SpeedMolecsIndex": "9", "Animation/PCPiston": "42",
    "Options/SplashFlag": "0", "Options/AttachFlag": "0", "Options/CounterFlag": "0",
    "Options/WheelFlag": "0", "Options/HintFlag": "0",
    "Chocs/CollisionsFlag": "1",
}


def round_trip(case):
    title, learned = learn(case)
    stored = dict(NON_DEFAULT)
    stored["ControlF/W"], stored["ControlF/H"] = learned["ControlF/W"], learned["ControlF/H"]
    stored["Infos/Auteur"], stored["Infos/Version"] = learned["Infos/Auteur"], learned["Infos/Version"]
    config = case.config("round")
    write_conf(os.path.join(config, SETTINGS_RELATIVE), with_title(title, stored))

    # Run 1: start and quit at once.
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    main = run.main_window()
    check(not case.desktop.visible(SPLASH_WINDOW), "the splash shows although SplashFlag is 0")
    run.quit_by_menu(main)
    compare(stored, program_values(title, read_conf(run.settings)), "settings after a run that changed nothing")

    # Run 2: open the animation (maximised, panel not attached), close it,
    # quit. The panel's size is stored but never applied: once shown under a
    # window manager it is the outer size, frame included.
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    main = run.main_window()
    animation, _ = run.open_animation(main)
    main = run.close_animation(animation)
    run.quit_by_menu(main)
    written = program_values(title, read_conf(run.settings))
    for key in ("ControlF/W", "ControlF/H"):
        check(int(written[key]) >= int(stored.pop(key)), "%s = %r" % (key, written[key]))
    compare(stored, written, "settings after a run that opened and closed the animation")


# Values as a hand-edited or damaged file may hold them, with what the program
# must read from each: leading blanks are skipped, "0x" and "$" are
# hexadecimal, anything else that is not a whole number takes the default.
# The table indexes and the piston are kept as read until the animation
# window applies them, which clamps them into their ranges.
ODD_VALUES = [
    # key,                        stored,        after run 1,  after run 2 (animation opened)
    ("Animation/NbMolecsIndex",   "99",          "99",         "15"),
    ("Animation/SizeMolecsIndex", "0x1F",        "31",         "15"),
    ("Animation/SpeedMolecsIndex", " 12",        "12",         "10"),
    ("Animation/PCPiston",        "-7",          "-7",         "5"),
    ("MainF/X",                   "12 ",         "1",          "1"),
    ("MainF/Y",                   " 12",         "12",         "12"),
    ("MainF/W",                   "$1f4",        "500",        "500"),
    ("MainF/H",                   "0X190",       "400",        "400"),
    ("MainF/Maxis",               "abc",         "0",          "0"),
    ("ControlF/X",                "99999999999", "1",          "1"),
    ("ControlF/Y",                "+20",         "20",         "20"),
    ("Options/SplashFlag",        "0",           "0",          "0"),
    ("Options/AttachFlag",        "0x0",         "0",          "0"),
    ("Options/CounterFlag",       "abc",         "1",          "1"),
    ("Options/WheelFlag",         "",            "1",          "1"),
    ("Options/HintFlag",          "2",           "1",          "1"),
]
# A group of another title and a value the program does not know: kept.
FOREIGN = {("Fluxar - autre titre/Animation", "PCPiston"): "33"}
UNKNOWN_KEY = "Options/Couleur"


def odd_values(case):
    title, learned = learn(case)
    stored = {key: value for key, value, _, _ in ODD_VALUES}
    stored[UNKNOWN_KEY] = "bleu"
    config = case.config("odd")
    contents = with_title(title, stored)
    contents.update(FOREIGN)
    write_conf(os.path.join(config, SETTINGS_RELATIVE), contents)

    for number, column in ((1, 2), (2, 3)):
        run = Fluxar(case.desktop, case.exe, config).start()
        case.runs.append(run)
        main = run.main_window()
        check(not case.desktop.visible(SPLASH_WINDOW), "the splash shows although SplashFlag is 0")
        if number == 2:
            animation, _ = run.open_animation(main)
            main = run.close_animation(animation)
        run.quit_by_menu(main)
        values = read_conf(run.settings)
        expected = {row[0]: row[column] for row in ODD_VALUES}
        compare(expected, program_values(title, values), "run %d over a file with odd values" % number)
        compare(FOREIGN, values, "another title's settings after run %d" % number)
        check(program_values(title, values).get(UNKNOWN_KEY) == "bleu",
              "an unknown value of the program's group was lost in run %d" % number)


def snapshot(folder):
    """{relative path: bytes} of every file below folder."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def killed_run(case):
    title, learned = learn(case)
    config = case.config("killed")
    write_conf(os.path.join(config, SETTINGS_RELATIVE), with_title(title, {"Options/SplashFlag": "0"}))

    # A normal run writes the file (and its backup); this is what must survive.
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    run.quit_by_menu(run.main_window())
    before = snapshot(config)
    check(SETTINGS_RELATIVE in before, "no settings file after a normal run")

    # A run that changes settings, then dies in the middle of the animation.
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    animation, _ = run.open_animation(run.main_window())
    case.desktop.keys(animation, "F3")            # counter off
    time.sleep(1)
    run.process.send_signal(signal.SIGKILL)
    run.process.wait(10)
    after = snapshot(config)
    check(sorted(after) == sorted(before), "files before %s, after the kill %s" % (sorted(before), sorted(after)))
    for name in before:
        check(after[name] == before[name], "%s changed although the run was killed" % name)

    # The next start reads that file as it was before the killed run.
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    run.quit_by_menu(run.main_window())
    compare(program_values(title, parse_conf(before[SETTINGS_RELATIVE])),
            program_values(title, read_conf(run.settings)), "settings after the run that followed the kill")

    # The same keys with a normal end save the change: the killed run's F3
    # did reach the program, and only the kill kept it off the disk.
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    animation, _ = run.open_animation(run.main_window())
    case.desktop.keys(animation, "F3")
    run.quit_by_menu(run.close_animation(animation))
    compare({"Options/CounterFlag": "0"}, program_values(title, read_conf(run.settings)),
            "settings after a run that turned the counter off")


def peak_rss_with_animation(case, config):
    """Starts the program, opens the animation and closes it, quits; gives
    the largest resident size seen and the geometries of the two windows."""
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    main = run.main_window()
    time.sleep(1)
    rss = run.rss_mib()
    main_geometry = case.desktop.geometry(main)
    animation, _ = run.open_animation(main)
    time.sleep(2)                                 # some frames drawn
    rss = max(rss, run.rss_mib())
    animation_geometry = case.desktop.geometry(animation)
    main = run.close_animation(animation)
    run.quit_by_menu(main)
    return rss, main_geometry, animation_geometry, run


# A window's placement holds absurd sizes (a hand edit, a damaged file): the
# windows open no larger than the screen and wholly on it, the memory stays
# that of an ordinary run, and the sizes saved back fit.
ABSURD = ["20000", "2147483647"]


def absurd_sizes(case):
    title, learned = learn(case)
    config = case.config("ordinary")
    write_conf(os.path.join(config, SETTINGS_RELATIVE), with_title(title, {"Options/SplashFlag": "0"}))
    ordinary, _, _, _ = peak_rss_with_animation(case, config)
    # A 20000 x 20000 window alone is a 1.6 GB image; sanitizer builds keep
    # freed blocks for a while, hence the broad margin.
    limit = ordinary + 400
    for value in ABSURD:
        stored = {"Options/SplashFlag": "0"}
        for window in ("MainF", "DisplayF"):
            stored.update({window + "/W": value, window + "/H": value})
        if value == ABSURD[-1]:                   # positions far off as well, the panel not attached
            stored["Options/AttachFlag"] = "0"
            for window in ("MainF", "DisplayF", "ControlF"):
                stored.update({window + "/X": value, window + "/Y": value})
        config = case.config("absurd-" + value)
        write_conf(os.path.join(config, SETTINGS_RELATIVE), with_title(title, stored))
        rss, main_geometry, animation_geometry, run = peak_rss_with_animation(case, config)
        print("sizes %s: %.0f MiB resident (ordinary run %.0f MiB); menu window %s, animation %s"
              % (value, rss, ordinary, main_geometry, animation_geometry))
        check(rss < limit, "%.0f MiB resident with sizes of %s, %.0f MiB in an ordinary run"
              % (rss, value, ordinary))
        for name, (_, _, w, h) in (("menu", main_geometry), ("animation", animation_geometry)):
            check(0 < w <= SCREEN_W and 0 < h <= SCREEN_H, "%s window %dx%d on a %dx%d screen"
                  % (name, w, h, SCREEN_W, SCREEN_H))
        # Saved outer bounds: wholly on the screen.
        written = program_values(title, read_conf(run.settings))
        for window in ("MainF", "DisplayF", "ControlF"):
            x, y = int(written[window + "/X"]), int(written[window + "/Y"])
            w, h = int(written.get(window + "/W", "1")), int(written.get(window + "/H", "1"))
            check(0 <= x and 0 <= y and 0 < w and 0 < h and x + w <= SCREEN_W and y + h <= SCREEN_H,
                  "%s saved at (%d, %d) as %dx%d" % (window, x, y, w, h))


def hand_edited_file(case):
    """A file edited by hand is read value by value even once a backup
    exists; a named pipe at its place neither hangs the start nor goes."""
    title, learned = learn(case)
    config = case.config("edited")
    settings = os.path.join(config, SETTINGS_RELATIVE)
    write_conf(settings, with_title(title, {"Options/SplashFlag": "0"}))
    for _ in range(2):                            # the second run leaves a backup
        run = Fluxar(case.desktop, case.exe, config).start()
        case.runs.append(run)
        run.quit_by_menu(run.main_window())
    check(os.path.exists(settings + ".bak"), "no backup after two runs")

    # An editor that leaves no line end after the last line, and a line
    # without "=" among the options.
    with open(settings, "rb") as f:
        text = f.read().decode("utf-8")
    check("NbMolecsIndex=7\n" in text, "the file holds no NbMolecsIndex=7 line")
    text = text.replace("NbMolecsIndex=7\n", "NbMolecsIndex=3\n")
    text = text.replace("/Options]\n", "/Options]\nune ligne sans signe\n").rstrip("\n")
    edited = text.encode("utf-8")
    with open(settings, "wb") as f:
        f.write(edited)
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    run.quit_by_menu(run.main_window())
    written = program_values(title, read_conf(settings))
    compare({"Animation/NbMolecsIndex": "3", "Options/SplashFlag": "0"}, written, "settings after the edit")
    with open(settings + ".bak", "rb") as f:
        check(f.read() == edited, "the edited file is not kept as the backup")
    check(not os.path.lexists(settings + ".unread"), "a read file was kept as unread")

    # A named pipe where the file was: the backup (the edited file) stands in.
    os.remove(settings)
    os.mkfifo(settings)
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    run.quit_by_menu(run.main_window())
    compare({"Animation/NbMolecsIndex": "3", "Options/SplashFlag": "0"}, program_values(title, read_conf(settings)),
            "settings after a run with a named pipe in place of the file")
    check(stat.S_ISFIFO(os.lstat(settings + ".unread").st_mode), "the named pipe was not kept as unread")
    with open(settings + ".bak", "rb") as f:
        check(f.read() == edited, "the backup changed although the pipe was not read")


CASES = {f.__name__: f for f in (first_run, round_trip, odd_values, killed_run, absurd_sizes, hand_edited_file)}


class Case:
    """What one case works with; the scripts beside this one extend it."""

    def __init__(self, exe, desktop, work, artifacts):
        self.exe = exe
        self.desktop = desktop
        self.work = work
        self.artifacts = artifacts
        self.runs = []

    def config(self, name):
        path = os.path.join(self.work, "config-" + name)
        os.makedirs(path, exist_ok=True)
        return path

    def shot(self, name):
        """A picture of the screen in the artifact folder, when there is one."""
        if self.artifacts:
            os.makedirs(self.artifacts, exist_ok=True)
            path = os.path.join(self.artifacts, name + ".png")
            self.desktop.screenshot(path)
            print("screenshot: %s" % path)

    def stop(self):
        for run in self.runs:
            run.kill()


def run_case(cases, make_case=Case, failure_shot="%s"):
    """Runs the case that the command line names, on a desktop of its own
    (the Desktop class its function names as its desktop attribute, or
    Desktop): FLUXAR CASE [ARTIFACT_DIR]. 0 when it passes, 1 when it fails (with the
    visible windows, a screenshot named failure_shot % CASE and the
    program's output), 2 on a wrong call."""
    if len(sys.argv) not in (3, 4) or sys.argv[2] not in cases:
        sys.stderr.write("usage: %s FLUXAR {%s} [ARTIFACT_DIR]\n" % (sys.argv[0], "|".join(cases)))
        return 2
    exe, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    artifacts = sys.argv[3] if len(sys.argv) == 4 else None
    work = tempfile.mkdtemp(prefix="fluxar-e2e-")
    started = time.monotonic()
    try:
        with getattr(cases[name], "desktop", Desktop)(work) as desktop:
            case = make_case(exe, desktop, work, artifacts)
            try:
                cases[name](case)
            except Failure as failure:
                print("FAIL %s: %s" % (name, failure))
                print("visible windows: %s" % desktop.visible_titles())
                case.shot(failure_shot % name)
                for run in case.runs:
                    print("--- fluxar output (%s, status %s) ---\n%s"
                          % (os.path.basename(run.log_path), run.process.poll(), run.output()))
                return 1
            finally:
                case.stop()
    except Failure as failure:
        print("FAIL %s: %s" % (name, failure))
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS %s (%.1f s)" % (name, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(run_case(CASES))
