#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end runs of fluxar as a screen reader meets it: the real AT-SPI
bus, read with pyatspi, on the desktop of fluxar_e2e (Xvfb, openbox).

    fluxar_a11y_e2e.py FLUXAR CASE [ARTIFACT_DIR]

Each case starts a D-Bus session of its own (dbus-launch), the
accessibility bus on it (at-spi-bus-launcher) and fluxar with Qt's
accessibility on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1).

CASE a11y_tree: the trees of the menu window, of the animation with its
panel and of the measurement window (F6) hold no control that takes the
focus or has an action and yet no name; the unnamed ones are printed,
window by window, with their counts.

CASE a11y_counter: the panel's counter button ("Compteur d'impacts", a
check box) toggled through its AT-SPI action hides the counter bar at once,
and CounterFlag is 0 in the settings after quitting.

CASE a11y_scene: the scene (role animation) says the gas's state in its
name; Up raises the piston (the words change, "piston à 98 %") and Space
pauses ("en pause").

The AT-SPI reads run in a child process of this script (the "probe"
commands), each with a time limit, and are retried while the bus and the
program come up. Packages: at-spi2-core, python3-pyatspi, dbus-x11.
"""

import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fluxar_e2e import (Desktop, Failure, Fluxar, SETTINGS_RELATIVE, check, learn, program_values,  # noqa: E402
                        read_conf, run_case, wait_until, with_title, write_conf)

PROBE_SECONDS = 60
MESURES_WINDOW = "Mesures"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# Roles a user acts on, focusable or not (a link that works with the mouse
# only is still one).
CONTROL_ROLES = {"push button", "toggle button", "check box", "radio button", "combo box", "link",
                 "spin button", "slider", "page tab", "menu item", "check menu item", "scroll bar"}


# --- the probe: runs in a child process, on the case's buses ---------------------

def probe_main(command, args):
    import pyatspi  # only here: it connects to the bus of the environment at import

    def app():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and (a.name or "").lower() == "fluxar":
                return a
        return None

    def actions(obj):
        try:
            action = obj.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i) for i in range(action.nActions)]

    def walk(obj, depth=0):
        """(obj, depth) of the showing objects below obj, obj included."""
        yield obj, depth
        if depth > 40:
            return
        for i in range(obj.childCount):
            child = obj.getChildAtIndex(i)
            if child is not None and child.getState().contains(pyatspi.STATE_SHOWING):
                yield from walk(child, depth + 1)

    def ancestry(obj):
        """Where obj is, for the one who names it: its ancestors' roles and names."""
        path, parent = [], obj.parent
        while parent is not None and parent.getRoleName() not in ("frame", "window", "dialog", "application"):
            path.append("%s %r" % (parent.getRoleName(), parent.name or ""))
            parent = parent.parent
        return " < ".join(path)

    def describe(obj):
        return {"role": obj.getRoleName(), "name": obj.name or "", "description": obj.description or "",
                "actions": actions(obj)}

    a = app()
    if a is None:
        return {"error": "no fluxar application on the bus"}
    if command == "windows":
        return {"windows": [describe(a.getChildAtIndex(i)) for i in range(a.childCount)
                            if a.getChildAtIndex(i).getState().contains(pyatspi.STATE_SHOWING)]}
    if command == "unnamed":
        # Per showing window: the controls a screen reader would read as a
        # bare role. Windows are named by their titles, the window system's.
        out = []
        for i in range(a.childCount):
            window = a.getChildAtIndex(i)
            if not window.getState().contains(pyatspi.STATE_SHOWING):
                continue
            unnamed, images, seen = [], [], 0
            for obj, depth in walk(window):
                if depth == 0:
                    continue
                seen += 1
                state = obj.getState()
                doing = [n for n in actions(obj) if n.lower() != "setfocus"]
                acted_on = state.contains(pyatspi.STATE_FOCUSABLE) or doing or obj.getRoleName() in CONTROL_ROLES
                if acted_on and not (obj.name or "").strip():
                    unnamed.append(dict(describe(obj), within=ancestry(obj)))
                # Whether a picture means something is for a person to say:
                # the ones without words are listed, not counted as faults.
                if obj.getRoleName() in ("image", "icon") and not (obj.name or obj.description or "").strip():
                    images.append(describe(obj))
            out.append({"window": window.name, "description": window.description or "",
                        "objects": seen, "unnamed": unnamed, "images": images})
        return {"windows": out}
    if command in ("find", "do"):
        role, name = args[0], args[1]
        for i in range(a.childCount):
            for obj, _ in walk(a.getChildAtIndex(i)):
                if obj.getRoleName() == role and (not name or obj.name == name):
                    if command == "find":
                        return {"object": describe(obj)}
                    action = obj.queryAction()
                    names = [action.getName(k) for k in range(action.nActions)]
                    if args[2] not in names:
                        return {"error": "no action %s on %s %r: %s" % (args[2], role, name, names)}
                    return {"done": bool(action.doAction(names.index(args[2]))), "object": describe(obj)}
        return {"error": "no showing %s named %r" % (role, name)}
    return {"error": "unknown probe command %s" % command}


# --- the desktop with its buses ---------------------------------------------------

class BusDesktop(Desktop):
    """Xvfb and openbox, a D-Bus session and the accessibility bus on it."""

    def __init__(self, work):
        super().__init__(work)
        self.bus = {}
        self.launcher = None

    def start(self):
        super().start()
        out = subprocess.run(["dbus-launch", "--sh-syntax"], env=super().env(), stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, timeout=30)
        check(out.returncode == 0, "dbus-launch failed: %s" % out.stderr.strip())
        for name in ("DBUS_SESSION_BUS_ADDRESS", "DBUS_SESSION_BUS_PID"):
            match = re.search(r"%s='?([^';\n]+)'?;" % name, out.stdout)
            check(match, "dbus-launch gave no %s: %r" % (name, out.stdout))
            self.bus[name] = match.group(1)
        self.launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=self.env(),
                                         stdout=subprocess.DEVNULL,
                                         stderr=open(os.path.join(self.work, "at-spi.log"), "wb"))

        def bus_answers():
            if self.launcher.poll() is not None:
                raise Failure("at-spi-bus-launcher ended at start (see %s/at-spi.log)" % self.work)
            return self.run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                            "org.a11y.Bus.GetAddress", check_rc=False).returncode == 0
        wait_until("the accessibility bus", bus_answers, 30)

    def __exit__(self, *exc):
        if self.launcher and self.launcher.poll() is None:
            self.launcher.terminate()
            try:
                self.launcher.wait(10)
            except subprocess.TimeoutExpired:
                self.launcher.kill()
                self.launcher.wait()
        pid = self.bus.get("DBUS_SESSION_BUS_PID")
        if pid:
            try:
                os.kill(int(pid), 15)
            except (ProcessLookupError, ValueError):
                pass
        return super().__exit__(*exc)

    def env(self, **extra):
        env = super().env(**extra)
        env.update({k: v for k, v in self.bus.items() if k == "DBUS_SESSION_BUS_ADDRESS"})
        env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        return env

    def probe(self, command, *args, until=None, timeout=PROBE_SECONDS, what=None):
        """The probe's answer; asked again while it errs (the program or the
        bus not up yet) or until(answer) is false, within timeout."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            try:
                result = subprocess.run([sys.executable, os.path.abspath(__file__), "probe", command, *args],
                                        env=self.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True, timeout=max(5, deadline - time.monotonic()))
                last = json.loads(result.stdout) if result.returncode == 0 else {"error": result.stderr.strip()}
            except subprocess.TimeoutExpired:
                last = {"error": "the probe did not answer"}
            except json.JSONDecodeError:
                last = {"error": "the probe said %r" % result.stdout}
            if "error" not in last and (until is None or until(last)):
                return last
            if time.monotonic() > deadline:
                raise Failure("%s: %s" % (what or "probe %s %s" % (command, " ".join(args)), last))
            time.sleep(0.5)


# --- the cases ----------------------------------------------------------------------

def start(case, name, values=None):
    title, _ = learn(case)
    config = case.config(name)
    stored = {"Options/SplashFlag": "0"}
    stored.update(values or {})
    write_conf(os.path.join(config, SETTINGS_RELATIVE), with_title(title, stored))
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    return title, run


def unnamed(case, what, windows):
    """The probe's unnamed controls of the showing windows, printed; their count."""
    d = case.desktop
    answer = d.probe("unnamed", until=lambda a: len(a["windows"]) >= windows,
                     what="%d showing windows for %s" % (windows, what))
    count = 0
    for w in answer["windows"]:
        print("%s: window %r (%s): %d objects, %d unnamed actionable"
              % (what, w["window"], w["description"], w["objects"], len(w["unnamed"])))
        for u in w["unnamed"]:
            print("    %s %s, in %s" % (u["role"], u["actions"], u["within"] or "the window"))
        if w["images"]:
            print("    and %d images without a name or a description" % len(w["images"]))
        count += len(w["unnamed"])
    return count


def a11y_tree(case):
    d = case.desktop
    _, run = start(case, "tree")
    main = run.main_window()
    menu = unnamed(case, "menu window", 1)
    animation, panel = run.open_animation(main)
    scene = unnamed(case, "animation and panel", 2)
    d.keys(animation, "F6")
    d.wait_visible(MESURES_WINDOW, 15)
    time.sleep(1)
    mesures = unnamed(case, "with the measurement window", 3)
    case.shot("a11y_tree")
    print("unnamed actionable controls: menu window %d, animation and panel %d, "
          "the three with the measurement window %d" % (menu, scene, mesures))
    run.quit_by_menu(run.close_animation(animation))
    check(menu == 0 and scene == 0 and mesures == 0, "unnamed actionable controls: menu %d, animation and panel %d, "
          "with the measurement window %d" % (menu, scene, mesures))


def a11y_counter(case):
    d = case.desktop
    title, run = start(case, "counter", {"Options/CounterFlag": "1"})
    animation, panel = run.open_animation(run.main_window())
    bar = d.probe("find", "progress bar", "Compteur d'impacts", what="the counter bar shown")
    check(bar, "no counter bar")
    done = d.probe("do", "check box", "Compteur d'impacts", "Toggle", what="the counter button's Toggle")
    print("toggled: %s" % done)
    # Live: the bar goes from the tree as it goes from the screen.
    wait_until("the counter bar hidden", lambda: probe_absent(d, "progress bar", "Compteur d'impacts"), 20)
    case.shot("a11y_counter")
    run.quit_by_menu(run.close_animation(animation))
    values = program_values(title, read_conf(run.settings))
    check(values.get("Options/CounterFlag") == "0", "CounterFlag %r after the toggle" % values.get("Options/CounterFlag"))


def probe_absent(desktop, role, name):
    answer = subprocess.run([sys.executable, os.path.abspath(__file__), "probe", "find", role, name],
                            env=desktop.env(), stdout=subprocess.PIPE, text=True, timeout=PROBE_SECONDS)
    try:
        return "error" in json.loads(answer.stdout) and "no showing" in json.loads(answer.stdout)["error"]
    except json.JSONDecodeError:
        return False


def a11y_scene(case):
    d = case.desktop
    _, run = start(case, "scene", {"Animation/PCPiston": "100", "Options/WheelFlag": "0"})
    animation, panel = run.open_animation(run.main_window())
    first = d.probe("find", "animation", "", what="the scene")["object"]
    print("scene: %r (%s)" % (first["name"], first["description"]))
    check(re.match(r"50 molécules, piston à 100 %, \d+,\d chocs? par seconde, en marche$", first["name"]),
          "the scene says %r" % first["name"])
    d.keys(animation, "Up")
    after_up = d.probe("find", "animation", "", until=lambda a: a["object"]["name"] != first["name"],
                       what="the scene's words after Up")["object"]["name"]
    print("after Up: %r" % after_up)
    check("piston à 98 %" in after_up, "after Up the scene says %r" % after_up)
    d.keys(animation, "space")
    after_space = d.probe("find", "animation", "", until=lambda a: a["object"]["name"] != after_up,
                          what="the scene's words after Space")["object"]["name"]
    print("after Space: %r" % after_space)
    check(after_space.endswith(", en pause"), "after Space the scene says %r" % after_space)
    case.shot("a11y_scene")
    run.quit_by_menu(run.close_animation(animation))


CASES = {f.__name__: f for f in (a11y_tree, a11y_counter, a11y_scene)}
for f in CASES.values():
    f.desktop = BusDesktop


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "probe":
        print(json.dumps(probe_main(sys.argv[2], sys.argv[3:])))
        sys.exit(0)
    sys.exit(run_case(CASES))
