#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end runs of fluxar in front of a class: the control panel and full
screen under a real window manager, the wheel and tooltips over the panel,
the popup's check marks, pause and the keys of a presenter remote.

    fluxar_e2e_class.py FLUXAR CASE [ARTIFACT_DIR]

Same desktop and program helpers as fluxar_e2e.py (Xvfb, openbox, xdotool,
a private settings folder). Geometry is read back from the X server: outer
bounds are the client window's absolute position and size grown by the
frame extents openbox publishes (_NET_FRAME_EXTENTS). Every case leaves a
screenshot CASE.png in ARTIFACT_DIR, passed or failed.
"""

import os
import re
import subprocess
import sys
import time

from fluxar_e2e import (Case as BaseCase, Failure, Fluxar, PANEL_WINDOW, PROGRAM_WINDOW, SETTINGS_RELATIVE,
                        check, program_values, read_conf, the_title, wait_until, wait_until_or_not,
                        with_title, write_conf, run_case)

SCREEN = (1024, 768)


# --- reading the X server -------------------------------------------------------

def client_rect(desktop, window):
    out = desktop.run("xwininfo", "-id", window).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))


def frame_extents(desktop, window):
    out = desktop.run("xprop", "-id", window, "_NET_FRAME_EXTENTS", check_rc=False).stdout
    numbers = re.findall(r"-?\d+", out.split("=", 1)[1]) if "=" in out else []
    return tuple(int(n) for n in numbers) if len(numbers) == 4 else (0, 0, 0, 0)


def outer_rect(desktop, window):
    """(x, y, w, h) of the window with its frame, as the user sees it."""
    x, y, w, h = client_rect(desktop, window)
    left, right, top, bottom = frame_extents(desktop, window)
    return (x - left, y - top, w + left + right, h + top + bottom)


def bottom_right(rect):
    x, y, w, h = rect
    return (x + w, y + h)


def net_wm_state(desktop, window):
    return desktop.run("xprop", "-id", window, "_NET_WM_STATE", check_rc=False).stdout


def allowed_actions(desktop, window):
    """What the window manager lets the user do with the window."""
    return desktop.run("xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS", check_rc=False).stdout


def stacking(desktop):
    """Managed windows, bottom to top, as decimal ids."""
    out = desktop.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").stdout
    return [str(int(w, 16)) for w in re.findall(r"0x[0-9a-fA-F]+", out)]


def grab(desktop, window=None):
    """(width, height, rgb bytes) of a window, or of the whole screen."""
    target = window if window else "root"
    data = subprocess.run(["import", "-display", desktop.display, "-window", target, "-depth", "8", "ppm:-"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30).stdout
    parts = data.split(maxsplit=4)  # P6, width, height, maxval, pixels
    check(len(parts) == 5 and parts[0] == b"P6" and parts[3] == b"255", "no 8-bit picture of %s" % target)
    return int(parts[1]), int(parts[2]), parts[4]


def region(picture, x, y, w, h):
    width, _, pixels = picture
    return b"".join(pixels[3 * (width * row + x):3 * (width * row + x + w)] for row in range(y, y + h))


def pixel(picture, x, y):
    width, _, pixels = picture
    i = 3 * (width * y + x)
    return tuple(pixels[i:i + 3])


# --- a run on a settings file of the case's own ----------------------------------

class Run:
    """One fluxar run without the splash, on the given settings (flat
    "Sub/Name" values over a learned title)."""

    def __init__(self, case, name, values=None):
        self.case = case
        self.config = case.config(name)
        self.title = None
        stored = {"Options/SplashFlag": "0"}
        stored.update(values or {})
        # The title group comes from the program itself: a first run without
        # a file writes it.
        if not case.title:
            learn_run = Fluxar(case.desktop, case.exe, case.config("learn")).start()
            case.runs.append(learn_run)
            splash = case.desktop.wait_visible("^SplashF$")
            case.desktop.click(splash, 30, 30)
            case.desktop.wait_hidden("^SplashF$", 5)
            learn_run.quit_by_menu(learn_run.main_window())
            case.title = the_title(read_conf(learn_run.settings))
        write_conf(os.path.join(self.config, SETTINGS_RELATIVE), with_title(case.title, stored))
        self.fluxar = Fluxar(case.desktop, case.exe, self.config).start()
        case.runs.append(self.fluxar)

    def open_animation(self):
        self.main = self.fluxar.main_window()
        self.animation, self.panel = self.fluxar.open_animation(self.main)
        return self.animation, self.panel

    def quit(self):
        """Closes the animation (if open) and quits; the settings written."""
        animation = getattr(self, "animation", None)
        if animation and animation in self.case.desktop.visible(PROGRAM_WINDOW):
            self.main = self.fluxar.close_animation(animation)
        else:
            self.main = self.fluxar.main_window()
        self.fluxar.quit_by_menu(self.main)
        return program_values(self.case.title, read_conf(self.fluxar.settings))


def inside(rect, area):
    """Whether the rectangle (x, y, w, h) lies wholly in the area."""
    x, y, w, h = rect
    left, top, width, height = area
    return left <= x and top <= y and x + w <= left + width and y + h <= top + height


def wait_attached(desktop, animation, panel, what, timeout=10, screen=(0, 0) + SCREEN):
    """Waits until the panel's outer bottom-right corner lies on the
    animation window's, and checks that the panel lies wholly on the screen
    (x, y, w, h); the window manager's answers come late."""
    last = {}

    def attached():
        last["window"], last["panel"] = outer_rect(desktop, animation), outer_rect(desktop, panel)
        return bottom_right(last["window"]) == bottom_right(last["panel"])

    if not wait_until_or_not(attached, timeout):
        raise Failure("%s: panel %s, its corner %s; window %s, its corner %s"
                      % (what, last["panel"], bottom_right(last["panel"]), last["window"],
                         bottom_right(last["window"])))
    check(inside(last["panel"], screen), "%s: the panel %s is not wholly on the screen %s"
          % (what, last["panel"], screen))


def double_click_title(desktop, window):
    x, y, w, _ = outer_rect(desktop, window)
    desktop.run("xdotool", "mousemove", str(x + w // 2), str(y + 6))
    desktop.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")


# --- the cases --------------------------------------------------------------------

def attach_corner(case):
    d = case.desktop
    run = Run(case, "attach")
    animation, panel = run.open_animation()
    wait_attached(d, animation, panel, "after opening")
    # Resize by the frame: a request through the window manager.
    d.run("xdotool", "windowsize", animation, "700", "500")
    wait_until("the new size", lambda: client_rect(d, animation)[2:] == (700, 500), 10)
    wait_attached(d, animation, panel, "after a resize")
    double_click_title(d, animation)        # openbox: maximise
    wait_until("the maximised state", lambda: "MAXIMIZED_VERT" in net_wm_state(d, animation), 10)
    wait_attached(d, animation, panel, "maximised")
    case.shot("attach_corner_maximised")
    double_click_title(d, animation)        # restore
    wait_until("the restored state", lambda: "MAXIMIZED" not in net_wm_state(d, animation), 10)
    wait_attached(d, animation, panel, "after restoring")
    d.keys(animation, "F5")
    wait_until("full screen", lambda: outer_rect(d, animation) == (0, 0) + SCREEN, 10)
    wait_attached(d, animation, panel, "in full screen")
    d.keys(panel, "F5")                       # the panel has the focus now
    wait_until("windowed", lambda: "FULLSCREEN" not in net_wm_state(d, animation), 10)
    wait_attached(d, animation, panel, "after F5 back")
    # Maximised at the end of the run: the next start opens it maximised.
    double_click_title(d, animation)
    wait_until("the maximised state", lambda: "MAXIMIZED_VERT" in net_wm_state(d, animation), 10)
    values = run.quit()
    check(values.get("DisplayF/Maxis") == "1", "DisplayF/Maxis = %r" % values.get("DisplayF/Maxis"))
    again = Fluxar(d, case.exe, run.config).start()
    case.runs.append(again)
    animation, panel = again.open_animation(again.main_window())
    wait_until("the maximised state", lambda: "MAXIMIZED_VERT" in net_wm_state(d, animation), 10)
    wait_attached(d, animation, panel, "maximised at the next start")
    case.shot("attach_corner")


def check_close_box_only(desktop, panel, when):
    """The frame offers a close box, and neither minimise nor maximise:
    what the window manager allows is what its frame draws."""
    actions = allowed_actions(desktop, panel)
    check("_NET_WM_ACTION_CLOSE" in actions, "%s: the panel cannot be closed" % when)
    offered = [a for a in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE") if a in actions]
    check(not offered, "%s: the panel's frame offers %s" % (when, ", ".join(offered)))


def wait_panel(desktop, shown, what):
    try:
        return desktop.wait_visible(PANEL_WINDOW, 10) if shown else desktop.wait_hidden(PANEL_WINDOW, 10)
    except Failure as failure:
        raise Failure("%s: %s" % (what, failure))


def show_desktop(desktop):
    """Openbox's "show desktop" key: every window unmapped. Held longer than
    the program waits before it counts its panel as hidden (0.5 s)."""
    desktop.run("xdotool", "key", "super+d")
    wait_until("the desktop shown", lambda: not desktop.visible(PROGRAM_WINDOW), 10)
    time.sleep(1)


def f2_hides_and_shows(desktop, animation, when):
    """F2 hides a panel the program counts as shown, and shows it again."""
    desktop.keys(animation, "F2")
    wait_panel(desktop, False, "%s: F2 did not hide the panel" % when)
    desktop.keys(animation, "F2")
    return wait_panel(desktop, True, "%s: F2 did not bring the panel back" % when)


def panel_minimised(case):
    d = case.desktop
    run = Run(case, "minimised")
    animation, panel = run.open_animation()
    check_close_box_only(d, panel, "first shown")
    # Closing destroys the native window: the one made at the next show
    # must be a tool bar again.
    panel = f2_hides_and_shows(d, animation, "first shown")
    check_close_box_only(d, panel, "shown again by F2")
    # A minimise asked of the window manager anyway (as its keys would):
    # the panel is never left minimised while the program counts it shown.
    d.run("xdotool", "windowminimize", panel)
    time.sleep(1)
    check(d.visible(PANEL_WINDOW) and "_NET_WM_STATE_HIDDEN" not in net_wm_state(d, panel),
          "the panel was minimised: %s" % net_wm_state(d, panel).strip())
    # Left by the same key, "show desktop" maps every window again: the
    # panel is back on the window's corner and still counts as shown.
    show_desktop(d)
    case.shot("panel_show_desktop")
    d.run("xdotool", "key", "super+d")
    wait_until("the animation window back", lambda: animation in d.visible(PROGRAM_WINDOW), 10)
    panel = wait_panel(d, True, "the panel stayed hidden after \"show desktop\" was left")
    wait_attached(d, animation, panel, "back from \"show desktop\"")
    f2_hides_and_shows(d, animation, "back from \"show desktop\"")
    # Left by activating the animation window alone (as from a task bar):
    # the panel stays unmapped and counts as hidden, so F2, then the
    # corner, bring it back.
    for bring_back in ("F2", "corner"):
        show_desktop(d)
        d.activate(animation)
        wait_until("the animation window back", lambda: animation in d.visible(PROGRAM_WINDOW), 10)
        time.sleep(0.5)  # room for a map of the panel that must not come
        check(not d.visible(PANEL_WINDOW), "the window manager mapped the panel with the animation window")
        case.shot("panel_minimised")
        if bring_back == "F2":
            d.keys(animation, "F2")
        else:
            w, h = client_rect(d, animation)[2:]
            d.click(animation, w - 6 - 12, h - 4 - 20 - 8)  # inside the 26-px corner of the scene
        panel = wait_panel(d, True, "the panel did not come back by %s after \"show desktop\"" % bring_back)
        wait_attached(d, animation, panel, "brought back by %s" % bring_back)
    check_close_box_only(d, panel, "brought back by the corner")
    # In full screen the panel is the window's transient, which the window
    # manager minimises along with it: it comes back with the window.
    d.keys(animation, "F5")
    wait_until("full screen", lambda: outer_rect(d, animation) == (0, 0) + SCREEN, 10)
    d.run("xdotool", "windowminimize", animation)
    wait_until("the animation window minimised", lambda: not d.visible(PROGRAM_WINDOW), 10)
    time.sleep(1)
    d.activate(animation)
    panel = wait_panel(d, True, "the panel did not come back with the full-screen window")
    wait_attached(d, animation, panel, "back with the full-screen window")
    case.shot("panel_fullscreen_restored")
    f2_hides_and_shows(d, animation, "back with the full-screen window")
    run.quit()


def dock_fullscreen(case):
    d = case.desktop
    # A dock along the bottom edge, 40 px high, reserving its strut: made from
    # a plain window, withdrawn, typed as a dock, mapped again.
    dock = subprocess.Popen(["xmessage", "-geometry", "%dx40+0+%d" % (SCREEN[0], SCREEN[1] - 40),
                             "-bg", "red", "dock"], env=d.env(), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    case.extra.append(dock)
    window = d.wait_visible("^xmessage$")
    d.run("xdotool", "windowunmap", window)
    wait_until("the dock withdrawn", lambda: not d.visible("^xmessage$"), 10)
    d.run("xprop", "-id", window, "-f", "_NET_WM_WINDOW_TYPE", "32a", "-set", "_NET_WM_WINDOW_TYPE",
          "_NET_WM_WINDOW_TYPE_DOCK")
    d.run("xprop", "-id", window, "-f", "_NET_WM_STRUT_PARTIAL", "32c", "-set", "_NET_WM_STRUT_PARTIAL",
          "0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, %d" % (SCREEN[0] - 1))
    # A map request that crosses the window manager's withdrawal is lost:
    # ask again.
    for _ in range(5):
        d.run("xdotool", "windowmap", window, check_rc=False)
        if wait_until_or_not(lambda: d.visible("^xmessage$"), 4):
            break
    else:
        raise Failure("the dock window never showed again")
    run = Run(case, "dock")
    animation, panel = run.open_animation()
    d.keys(animation, "F5")
    wait_until("full screen", lambda: outer_rect(d, animation) == (0, 0) + SCREEN, 10)
    time.sleep(1)
    order = stacking(d)
    check(str(int(window)) in order, "the dock is not managed: %s" % order)
    check(order.index(str(int(animation))) > order.index(str(int(window))),
          "the dock is above the full-screen animation (stacking %s; dock %s, animation %s, panel %s; "
          "focus %s; animation state %s; panel %s)" % (order, int(window), int(animation), int(panel), d.focused(),
                                             net_wm_state(d, animation).strip(), d.run("xprop", "-id", panel, "WM_TRANSIENT_FOR", "_NET_WM_STATE", check_rc=False).stdout))
    check(order.index(str(int(panel))) > order.index(str(int(animation))),
          "the panel is below the full-screen animation (stacking %s)" % order)
    wait_attached(d, animation, panel, "in full screen over a dock")
    # The counter bar, 2 px above the bottom edge, shows where the dock was.
    shot = grab(d)
    case.save(shot, "dock_fullscreen")
    bar = pixel(shot, 40, SCREEN[1] - 8)
    check(bar != (255, 0, 0), "the dock's red shows at the counter bar's place")
    # Back from full screen the panel still stays above the window: a click
    # on the window (it moves the piston) does not cover it.
    d.keys(animation, "F5")
    wait_until("full screen left", lambda: outer_rect(d, animation) != (0, 0) + SCREEN, 10)
    panel = d.wait_visible(PANEL_WINDOW)
    wait_attached(d, animation, panel, "back from full screen")
    d.click(animation, 100, 100)
    time.sleep(0.5)
    case.shot("dock_windowed_click")
    check("_NET_WM_STATE_ABOVE" in net_wm_state(d, panel),
          "back from full screen, the panel no longer stays on top: %s" % net_wm_state(d, panel).strip())
    order = stacking(d)
    check(order.index(str(int(panel))) > order.index(str(int(animation))),
          "a click on the window covered the panel (stacking %s)" % order)
    run.quit()


def wheel_panel(case):
    d = case.desktop
    run = Run(case, "wheel")
    animation, panel = run.open_animation()
    x, y, _, _ = client_rect(d, panel)
    d.activate(animation)
    d.run("xdotool", "mousemove", str(x + 26 + 40), str(y + 15 + 11))   # over the count list
    time.sleep(0.5)
    for _ in range(3):
        d.run("xdotool", "click", "5")   # toward the user: the piston sinks... already at 100
        time.sleep(0.2)
    for _ in range(3):
        d.run("xdotool", "click", "4")   # away: the piston rises 2 points a notch
        time.sleep(0.2)
    time.sleep(0.5)
    case.shot("wheel_panel")
    values = run.quit()
    check(values["Animation/NbMolecsIndex"] == "7", "the count changed: NbMolecsIndex %s"
          % values["Animation/NbMolecsIndex"])
    check(values["Animation/PCPiston"] == "94", "PCPiston %s, expected 94" % values["Animation/PCPiston"])


def visible_fluxar_windows(desktop):
    result = desktop.run("xdotool", "search", "--onlyvisible", "--class", "fluxar", check_rc=False)
    return set(result.stdout.split())


def panel_tooltips(case):
    d = case.desktop
    run = Run(case, "tooltips")
    animation, panel = run.open_animation()
    d.activate(animation)
    d.run("xdotool", "mousemove", "--window", animation, "100", "100")
    time.sleep(0.5)
    before = visible_fluxar_windows(d)
    x, y, _, _ = client_rect(d, panel)
    d.run("xdotool", "mousemove", str(x + 133 + 20), str(y + 42 + 11))   # over BoostBout
    d.run("xdotool", "mousemove", str(x + 133 + 23), str(y + 42 + 12))
    check(d.focused() == animation, "the animation window lost the focus")
    tips = wait_until_or_not(lambda: visible_fluxar_windows(d) - before - {panel, animation}, 5)
    case.shot("panel_tooltips")
    check(tips, "no tooltip over the panel while the animation window is active")
    run.quit()


def menu_window(desktop, known):
    new = wait_until("the popup menu", lambda: visible_fluxar_windows(desktop) - known, 10)
    return sorted(new)[0]


def ink_bands(picture, x0, x1, tallest_line=2):
    """Runs of rows with ink (a pixel well off the background, the most
    common colour) between columns x0 and x1; runs of at most tallest_line
    rows (separators) do not count."""
    width, height, _ = picture
    columns = range(x0, min(x1, width))
    counts = {}
    for y in range(height):
        for x in columns:
            counts[pixel(picture, x, y)] = counts.get(pixel(picture, x, y), 0) + 1
    background = max(counts, key=counts.get)
    ink = [any(sum(abs(a - b) for a, b in zip(pixel(picture, x, y), background)) > 60 for x in columns)
           for y in range(height)]
    bands, run = 0, 0
    for row in ink + [False]:
        if row:
            run += 1
        else:
            bands += run > tallest_line
            run = 0
    return bands


def popup_marks(case):
    d = case.desktop
    run = Run(case, "popup")
    animation, panel = run.open_animation()
    # Checked at first: the panel and the counter; not full screen, not the
    # pause. Then paused: three marks. Nothing else in the check column: no
    # box where a flag is off (a light grey box counts too; the separators'
    # lines do not).
    for marks, name in ((2, "popup_menu"), (3, "popup_menu_paused")):
        known = visible_fluxar_windows(d)
        d.activate(animation)
        d.run("xdotool", "mousemove", "--window", animation, "200", "150")
        d.run("xdotool", "click", "3")
        menu = menu_window(d, known)
        time.sleep(0.5)
        # Cut from the whole screen: a grab of the menu window alone mixes
        # in what lies below it.
        screen = grab(d)
        x, y, w, h = client_rect(d, menu)
        picture = (w, h, region(screen, x, y, w, h))
        case.save(screen, name.replace("menu", "marks"))
        case.save(picture, name)
        bands = ink_bands(picture, 2, 26)
        check(bands == marks, "%d marks or boxes in the popup's check column, expected %d (%s)"
              % (bands, marks, name))
        d.run("xdotool", "key", "Escape")
        wait_until("the popup closed", lambda: menu not in visible_fluxar_windows(d), 10)
        d.keys(animation, "space")
    run.quit()


def pause_step(case):
    d = case.desktop
    run = Run(case, "pause", {"Animation/NbMolecsIndex": "15"})
    animation, panel = run.open_animation()
    time.sleep(1)
    w, h = client_rect(d, animation)[2:]
    gas = lambda p: region(p, 4 + 25, 4 + 25, w - 10 - 50, h - 20 - 50)
    band = lambda p: region(p, 4 + 20, 4, w - 10 - 40, 20)
    running = grab(d, animation)
    d.keys(animation, "space")
    time.sleep(0.3)
    first = grab(d, animation)
    time.sleep(0.5)
    second = grab(d, animation)
    case.save(second, "pause_step")
    check(gas(first) == gas(second), "the gas moved while paused")
    check(band(second) != band(running), "no \"Pause\" in the top wall's band")
    d.keys(animation, "Right")
    stepped = grab(d, animation)
    check(gas(stepped) != gas(second), "Right did not run a tick")
    time.sleep(0.5)
    check(gas(grab(d, animation)) == gas(stepped), "more than one tick after Right")
    # The panel's Space resumes.
    d.keys(panel, "space")
    time.sleep(0.3)
    a = grab(d, animation)
    time.sleep(0.3)
    check(gas(grab(d, animation)) != gas(a), "the gas does not move after Space on the panel")
    run.quit()


def presenter_keys(case):
    d = case.desktop
    run = Run(case, "keys", {"Options/WheelFlag": "0"})
    animation, panel = run.open_animation()
    d.keys(animation, "Prior", "Prior", "Up", "Next")   # 100 - 2 - 2 - 2 + 2
    d.keys(animation, "F5")
    wait_until("full screen", lambda: "FULLSCREEN" in net_wm_state(d, animation), 10)
    d.keys(panel, "Escape")
    wait_until("windowed", lambda: "FULLSCREEN" not in net_wm_state(d, animation), 10)
    d.keys(animation, "Escape")                         # windowed: nothing
    time.sleep(0.5)
    check(d.visible(PANEL_WINDOW) and animation in d.visible(PROGRAM_WINDOW),
          "Escape closed a window")
    case.shot("presenter_keys")
    values = run.quit()
    check(values["Animation/PCPiston"] == "96", "PCPiston %s, expected 96" % values["Animation/PCPiston"])


CASES = {f.__name__: f for f in (attach_corner, panel_minimised, dock_fullscreen, wheel_panel,
                                 panel_tooltips, popup_marks, pause_step, presenter_keys)}


class Case(BaseCase):
    def __init__(self, exe, desktop, work, artifacts):
        super().__init__(exe, desktop, work, artifacts)
        self.extra = []
        self.title = None

    def save(self, picture, name):
        if self.artifacts:
            os.makedirs(self.artifacts, exist_ok=True)
            width, height, pixels = picture
            path = os.path.join(self.artifacts, name + ".ppm")
            with open(path, "wb") as f:
                f.write(b"P6\n%d %d\n255\n" % (width, height) + pixels)

    def stop(self):
        super().stop()
        for process in self.extra:
            process.kill()
            process.wait()


if __name__ == "__main__":
    sys.exit(run_case(CASES, Case, failure_shot="%s-failed"))
