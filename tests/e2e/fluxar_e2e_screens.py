#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end runs of where fluxar puts its control panel: on a laptop with a
projector beside it, and against the moves of the user and the window manager.

    fluxar_e2e_screens.py FLUXAR CASE [ARTIFACT_DIR]

The cases named screens_* run on a real X server with the dummy video driver,
as Xvfb cannot show Qt two monitors: a 3200 x 1200 framebuffer holding two
RandR monitors, the laptop (1280 x 1024 at 0,0, listed first: the primary
screen) and the projector (1920 x 1080 at 1280,0); the rest of the
framebuffer lies on no screen. The other cases run on the Xvfb desktop of
fluxar_e2e. Geometry is read as in fluxar_e2e_class: outer bounds are the
client window grown by the frame extents openbox publishes. Every case leaves
its screenshots in ARTIFACT_DIR, passed or failed.
"""

import os
import re
import sys
import time

from fluxar_e2e import (Desktop, Failure, Fluxar, PANEL_WINDOW, PROGRAM_WINDOW, check, program_values, read_conf,
                        run_case, wait_until, wait_until_or_not)
from fluxar_e2e_class import (SCREEN, Case, Run, bottom_right, client_rect, f2_hides_and_shows, frame_extents, grab,
                              inside, outer_rect, region, show_desktop, stacking, wait_attached, wait_panel)
from fluxar_mesures_e2e import MESURES_WINDOW

LAPTOP = (0, 0, 1280, 1024)
PROJECTOR = (1280, 0, 1920, 1080)
FRAMEBUFFER = (3200, 1200)

XORG_CONF = """\
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection

Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 256000
EndSection

Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection

Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual %d %d
    EndSubSection
EndSection
""" % FRAMEBUFFER


class TwoScreenDesktop(Desktop):
    """Xorg with the dummy driver, two monitors, and openbox. No input
    devices are taken from the machine: xdotool's keys and pointer go
    through XTEST. The server shares the current virtual terminal and never
    switches it."""

    def start(self):
        conf = os.path.join(self.work, "xorg.conf")
        with open(conf, "w") as f:
            f.write(XORG_CONF)
        self.start_server(["Xorg", "-noreset", "-nolisten", "tcp", "-sharevts", "-novtswitch", "-config", conf,
                           "-logfile", os.path.join(self.work, "xorg.log")], "xorg.err")
        self.run("xrandr", "--fb", "%dx%d" % FRAMEBUFFER)
        # The laptop takes over the driver's own output, so that no third
        # monitor is left; the projector has none.
        self.run("xrandr", "--setmonitor", "LEFT", "1280/338x1024/270+0+0", "DUMMY0")
        self.run("xrandr", "--setmonitor", "RIGHT", "1920/508x1080/286+1280+0", "none")
        check(self.monitors() == [LAPTOP, PROJECTOR], "monitors %s, expected the laptop %s and the projector %s"
              % (self.monitors(), LAPTOP, PROJECTOR))
        self.start_wm()

    def monitors(self):
        """[(x, y, w, h)] of the RandR monitors, in their order."""
        out = self.run("xrandr", "--listmonitors").stdout
        return [(int(x), int(y), int(w), int(h))
                for w, h, x, y in re.findall(r"(\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)", out)]

    def screenshot(self, path):
        """The whole framebuffer, each screen outlined in yellow: what lies
        outside the outlines is on no screen."""
        super().screenshot(path)
        outlines = []
        for x, y, w, h in self.monitors():
            outlines += ["-draw", "rectangle %d,%d %d,%d" % (x + 1, y + 1, x + w - 2, y + h - 2)]
        self.run("convert", path, "-fill", "none", "-stroke", "yellow", "-strokewidth", "3", *outlines, path,
                 check_rc=False)

    def unplug_projector(self):
        self.run("xrandr", "--delmonitor", "RIGHT")
        check(self.monitors() == [LAPTOP], "monitors %s after the projector was unplugged" % self.monitors())


def on_two_screens(case_function):
    case_function.desktop = TwoScreenDesktop
    return case_function


# --- reading the desktop ------------------------------------------------------------

def viewable(desktop, window):
    return "Map State: IsViewable" in desktop.run("xwininfo", "-id", window, check_rc=False).stdout


def panel_viewable(desktop):
    """Whether a window of the panel's title is viewable: closed and shown
    again, the panel is a new window."""
    ids = desktop.run("xdotool", "search", "--name", PANEL_WINDOW, check_rc=False).stdout.split()
    return any(viewable(desktop, w) for w in ids)


def transient_for(desktop, window):
    out = desktop.run("xprop", "-id", window, "WM_TRANSIENT_FOR", check_rc=False).stdout
    found = re.search(r"window id # (0x[0-9a-fA-F]+)", out)
    return str(int(found.group(1), 16)) if found else None


def move_outer(desktop, window, x, y):
    """Asks the window manager, as xdotool does, to move the window so that
    its outer top-left lands on (x, y): a window of static gravity is placed
    by its client area."""
    hints = desktop.run("xprop", "-id", window, "WM_NORMAL_HINTS").stdout
    if "window gravity: Static" in hints:
        left, _, top, _ = frame_extents(desktop, window)
        x, y = x + left, y + top
    desktop.run("xdotool", "windowmove", window, str(x), str(y))


def wait_outer(desktop, window, rect, what, timeout=10):
    """Waits until the window's outer bounds are rect."""
    last = {}

    def there():
        last["rect"] = outer_rect(desktop, window)
        return last["rect"] == rect

    if not wait_until_or_not(there, timeout):
        raise Failure("%s: the window is at %s, not at %s" % (what, last["rect"], rect))


def shown_outer(desktop, window):
    """The window's outer bounds while it is viewable, else None: a window
    withdrawn and mapped again (the program relinks its panel so) reads for
    a moment at its bare client place, out of its frame."""
    out = desktop.run("xwininfo", "-id", window, check_rc=False).stdout
    if "Map State: IsViewable" not in out:
        return None
    x, y, w, h = (int(re.search(name + r":\s+(-?\d+)", out).group(1))
                  for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    left, right, top, bottom = frame_extents(desktop, window)
    return (x - left, y - top, w + left + right, h + top + bottom)


def stays(desktop, panel, rect, what, seconds=1.5):
    """Watches the panel for a while (the program's late attachments come
    up to 0.7 s after a show): while it shows, its outer bounds must stay
    rect, and it must show at the end."""
    deadline = time.monotonic() + seconds
    while True:
        now = shown_outer(desktop, panel)
        check(now in (None, rect), "%s: the panel went from %s to %s" % (what, rect, now))
        if now and time.monotonic() > deadline:
            return
        check(time.monotonic() < deadline + 5, "%s: the panel no longer shows" % what)
        time.sleep(0.1)


def put(desktop, panel, rect, what):
    """Waits for the panel to reach the place it was moved to, then watches
    that it stays there."""
    if not wait_until_or_not(lambda: outer_rect(desktop, panel) == rect, 5):
        raise Failure("%s: the panel is at %s, not at %s where it was put" % (what, outer_rect(desktop, panel), rect))
    stays(desktop, panel, rect, what, 2)


def panel_picture(desktop, panel):
    """The pixels of the panel's client area as the screen shows them."""
    x, y, w, h = client_rect(desktop, panel)
    return region(grab(desktop), x, y, w, h)


def same_share(a, b):
    """The share of identical pixels in two pictures of the same size."""
    if len(a) != len(b) or not a:
        return 0.0
    same = sum(a[i:i + 3] == b[i:i + 3] for i in range(0, len(a), 3))
    return same / (len(a) // 3)


def check_panel_on_top(desktop, animation, panel, picture, what, timeout=2):
    """The panel is above the animation window in the window manager's
    stacking and its picture (taken when nothing covered it) shows on the
    screen. The full-screen button's look may change: most pixels, not all."""
    last = {}

    def on_top():
        order = stacking(desktop)
        last["order"] = order
        if panel not in order or animation not in order or order.index(panel) < order.index(animation):
            return False
        last["share"] = same_share(panel_picture(desktop, panel), picture)
        return last["share"] >= 0.8

    if not wait_until_or_not(on_top, timeout):
        raise Failure("%s: the panel (%s) is not seen above the animation window (%s): stacking %s, %.0f%% of "
                      "its picture on the screen" % (what, panel, animation, last["order"],
                                                     100 * last.get("share", 0)))


def open_panel_fast(run):
    """Opens the animation from the menu window and gives the panel's id as
    soon as it shows, before the program's own late attachments."""
    d = run.case.desktop
    run.main = run.fluxar.main_window()
    d.keys(run.main, "alt+f", "u")     # "&Fichier", "&Une cloison mobile"
    deadline = time.monotonic() + 30
    while not d.visible(PANEL_WINDOW):
        check(time.monotonic() < deadline, "the panel never showed")
        time.sleep(0.02)
    return d.visible(PANEL_WINDOW)[0]


def the_animation(run):
    """The animation window's id, once it is the program's only window left
    (after open_panel_fast)."""
    d = run.case.desktop

    def alone():
        windows = d.visible(PROGRAM_WINDOW)
        return windows if len(windows) == 1 and windows[0] != run.main else None

    run.animation = wait_until("the animation window alone", alone, 30)[0]
    return run.animation


# --- on a laptop and a projector ----------------------------------------------------

WINDOW_ON_PROJECTOR = {"DisplayF/X": "1602", "DisplayF/Y": "240", "DisplayF/W": "898", "DisplayF/H": "575"}


@on_two_screens
def screens_attach(case):
    d = case.desktop
    run = Run(case, "attach", WINDOW_ON_PROJECTOR)
    animation, panel = run.open_animation()
    check(inside(outer_rect(d, animation), PROJECTOR), "the animation window opened at %s, not on the projector %s"
          % (outer_rect(d, animation), PROJECTOR))
    wait_attached(d, animation, panel, "opened on the projector", screen=PROJECTOR)
    picture = panel_picture(d, panel)
    case.shot("screens_attach")
    d.run("xdotool", "windowsize", animation, "760", "520")
    wait_until("the new size", lambda: client_rect(d, animation)[2:] == (760, 520), 10)
    wait_attached(d, animation, panel, "resized on the projector", screen=PROJECTOR)
    windowed = outer_rect(d, animation)
    d.keys(animation, "F5")
    wait_outer(d, animation, PROJECTOR, "full screen from the projector")
    wait_attached(d, animation, panel, "in full screen on the projector", screen=PROJECTOR)
    check_panel_on_top(d, animation, panel, picture, "in full screen on the projector")
    case.shot("screens_attach_fullscreen")
    d.keys(panel, "F5")                # the panel, on top, has the focus
    wait_outer(d, animation, windowed, "back from full screen on the projector")
    wait_attached(d, animation, panel, "back from full screen on the projector", screen=PROJECTOR)
    run.quit()


@on_two_screens
def screens_detached(case):
    d = case.desktop
    values = {"Options/AttachFlag": "0", "ControlF/X": "900", "ControlF/Y": "700"}
    values.update(WINDOW_ON_PROJECTOR)
    run = Run(case, "detached", values)
    animation, panel = run.open_animation()
    place = outer_rect(d, panel)
    check(place[:2] == (900, 700) and inside(place, LAPTOP), "the panel opened at %s, not at its place (900, 700) "
          "on the laptop" % (place,))
    check(inside(outer_rect(d, animation), PROJECTOR), "the animation window opened at %s, not on the projector"
          % (outer_rect(d, animation),))
    stays(d, panel, place, "as the animation window opened")
    move_outer(d, animation, 1400, 120)
    wait_until("the move", lambda: outer_rect(d, animation)[:2] == (1400, 120), 10)
    stays(d, panel, place, "as the animation window moved")
    d.run("xdotool", "windowsize", animation, "1100", "700")
    wait_until("the new size", lambda: client_rect(d, animation)[2:] == (1100, 700), 10)
    stays(d, panel, place, "as the animation window was resized")
    d.keys(animation, "F5")
    wait_outer(d, animation, PROJECTOR, "full screen from the projector (the laptop left uncovered)")
    stays(d, panel, place, "as the animation window went full screen")
    check(viewable(d, panel), "the panel no longer shows with the full-screen window on the projector")
    case.shot("screens_detached")
    d.keys(animation, "F5")
    wait_until("windowed", lambda: outer_rect(d, animation) != PROJECTOR, 10)
    stays(d, panel, place, "as the animation window left full screen")
    values = run.quit()
    check((values["ControlF/X"], values["ControlF/Y"]) == ("900", "700"), "the panel's place was saved as (%s, %s)"
          % (values["ControlF/X"], values["ControlF/Y"]))


def check_all_inside(places, area, what):
    outside = ["%s at %s" % (name, rect) for name, rect in places.items() if not inside(rect, area)]
    check(not outside, "%s, not wholly on %s: %s" % (what, area, "; ".join(outside)))


def places_of_every_window(desktop, fluxar):
    """Opens every window of a run: the menu window, the animation and its
    panel, the measurement window (F6). Gives {name: outer bounds}, each as
    it opened (the menu window hides while the animation shows), and the
    animation window."""
    main = fluxar.main_window()
    time.sleep(0.5)               # a window manager's late correction, if any
    places = {"menu window": outer_rect(desktop, main)}
    animation, panel = fluxar.open_animation(main)
    time.sleep(1)                 # the panel's late attachments
    places["animation"], places["panel"] = outer_rect(desktop, animation), outer_rect(desktop, panel)
    desktop.keys(animation, "F6")
    mesures = desktop.wait_visible(MESURES_WINDOW, 15)
    time.sleep(0.5)
    places["measurement window"] = outer_rect(desktop, mesures)
    return places, animation


def close_and_quit(fluxar, animation):
    """Closes the animation and quits from the menu window; the measurement
    window, left open, closes with the program."""
    fluxar.quit_by_menu(fluxar.close_animation(animation))


ON_PROJECTOR = {
    "MainF/X": "1700", "MainF/Y": "300", "MainF/W": "510", "MainF/H": "400",
    "DisplayF/X": "1700", "DisplayF/Y": "200", "DisplayF/W": "900", "DisplayF/H": "600",
    "MesuresF/X": "1700", "MesuresF/Y": "100", "MesuresF/W": "880", "MesuresF/H": "660",
    "ControlF/X": "2800", "ControlF/Y": "900", "Options/AttachFlag": "0",
}
# Right of the laptop's middle, too wide for what is left of it.
AT_THE_EDGE = {
    "MainF/X": "1180", "MainF/Y": "300", "MainF/W": "510", "MainF/H": "400",
    "DisplayF/X": "1180", "DisplayF/Y": "200", "DisplayF/W": "900", "DisplayF/H": "600",
    "MesuresF/X": "1180", "MesuresF/Y": "100", "MesuresF/W": "880", "MesuresF/H": "660",
}


@on_two_screens
def screens_unplugged(case):
    d = case.desktop
    # A lesson on the projector, the panel on its own place there.
    run = Run(case, "unplugged", ON_PROJECTOR)
    places, animation = places_of_every_window(d, run.fluxar)
    check_all_inside(places, PROJECTOR, "with the projector")
    close_and_quit(run.fluxar, animation)
    saved = program_values(case.title, read_conf(run.fluxar.settings))
    check(all(saved[key] == ON_PROJECTOR[key] for key in ("MainF/X", "DisplayF/X", "MesuresF/X", "ControlF/X")),
          "the places on the projector were not saved: %s" % saved)
    # The next lesson on the laptop alone.
    d.unplug_projector()
    again = Fluxar(d, case.exe, run.config).start()
    case.runs.append(again)
    places, animation = places_of_every_window(d, again)
    case.shot("screens_unplugged")
    check_all_inside(places, LAPTOP, "restarted with the projector unplugged")
    close_and_quit(again, animation)
    # Places on the laptop that reach past its right edge; the panel attached.
    edge = Run(case, "edge", AT_THE_EDGE)
    places, animation = places_of_every_window(d, edge.fluxar)
    case.shot("screens_unplugged_edge")
    check_all_inside(places, LAPTOP, "placed past the laptop's right edge")
    check(bottom_right(places["panel"]) == bottom_right(places["animation"]),
          "placed past the laptop's right edge: the panel %s is not on the corner of the animation window %s"
          % (places["panel"], places["animation"]))
    close_and_quit(edge.fluxar, animation)


# --- the panel against the user's and the window manager's moves --------------------

def panel_stays_dragged(case):
    d = case.desktop
    run = Run(case, "dragged")
    panel = open_panel_fast(run)
    seen = time.monotonic()
    move_outer(d, panel, 600, 420)
    print("moved the panel %.2f s after it showed" % (time.monotonic() - seen))
    animation = the_animation(run)
    place = (600, 420) + outer_rect(d, panel)[2:]
    put(d, panel, place, "moved right after it showed")
    # A drag of its title bar, as a teacher would.
    time.sleep(2)
    x, y, w, _ = outer_rect(d, panel)
    d.run("xdotool", "mousemove", str(x + w // 2), str(y + 8))
    d.run("xdotool", "mousedown", "1")
    for step in range(1, 11):
        d.run("xdotool", "mousemove", str(x + w // 2 + 6 * step), str(y + 8 + 5 * step))
        time.sleep(0.03)
    d.run("xdotool", "mouseup", "1")
    place = (x + 60, y + 50) + place[2:]
    put(d, panel, place, "dragged by its title bar")
    for xy in ((40, 30), (120, 60), (70, 110)):
        move_outer(d, animation, *xy)
        wait_until("the animation window moved", lambda: outer_rect(d, animation)[:2] == xy, 10)
        stays(d, panel, place, "the animation window moved to %s" % (xy,), 1)
    show_desktop(d)
    d.run("xdotool", "key", "super+d")
    wait_until("the animation window back", lambda: animation in d.visible(PROGRAM_WINDOW), 10)
    panel = wait_panel(d, True, "the panel stayed hidden after \"show desktop\" was left")
    stays(d, panel, place, "back from \"show desktop\"")
    case.shot("panel_stays_dragged")
    # A resize takes it back to the corner.
    d.run("xdotool", "windowsize", animation, "600", "420")
    wait_until("the new size", lambda: client_rect(d, animation)[2:] == (600, 420), 10)
    wait_attached(d, animation, panel, "after a resize of the animation window")
    run.quit()


def f2_shows_on_top(desktop, animation, picture, what):
    """F2 shows the panel at once: mapped and above the animation window
    within 2 s, with no move or resize of the window to set it right."""
    desktop.keys(animation, "F2")
    asked = time.monotonic()
    shown = wait_until_or_not(lambda: desktop.visible(PANEL_WINDOW), 2)
    check(shown, "%s: F2 did not show the panel within 2 s" % what)
    panel = desktop.visible(PANEL_WINDOW)[0]
    check_panel_on_top(desktop, animation, panel, picture, what, timeout=max(0.1, 2 - (time.monotonic() - asked)))
    return panel


def f2_hides(desktop, animation, what):
    desktop.keys(animation, "F2")
    wait_panel(desktop, False, "%s: F2 did not hide the panel" % what)


def fullscreen_late_panel(case):
    d = case.desktop
    run = Run(case, "late")
    animation, panel = run.open_animation()
    wait_attached(d, animation, panel, "opened")
    picture = panel_picture(d, panel)
    full = (0, 0) + SCREEN

    def f5(to_full):
        d.keys(animation, "F5")
        if to_full:
            wait_outer(d, animation, full, "F5")
        else:
            wait_until("windowed", lambda: outer_rect(d, animation) != full, 10)
        time.sleep(1)                  # the class looks at the gas

    # Hidden in a window, shown for the first time in full screen.
    f2_hides(d, animation, "in a window")
    f5(True)
    f2_shows_on_top(d, animation, picture, "hidden in a window, shown by F2 in full screen")
    case.shot("fullscreen_late_panel")
    # Shown as the window goes full screen, hidden there and shown again.
    f5(False)
    f5(True)
    f2_hides(d, animation, "in full screen")
    f2_shows_on_top(d, animation, picture, "hidden and shown again by F2 in full screen")
    # Hidden in full screen, shown again in a window: no longer tied to the
    # window as its transient, and still on top.
    f2_hides(d, animation, "in full screen")
    f5(False)
    panel = f2_shows_on_top(d, animation, picture, "hidden in full screen, shown again by F2 in a window")
    wait_attached(d, animation, panel, "hidden in full screen, shown again by F2 in a window")
    check(transient_for(d, panel) != animation, "hidden in full screen, shown again by F2 in a window: the panel is "
          "still the animation window's transient (WM_TRANSIENT_FOR %s)" % transient_for(d, panel))
    run.quit()


def minimise_with_window(case):
    d = case.desktop
    run = Run(case, "minimise")
    animation, panel = run.open_animation()
    wait_attached(d, animation, panel, "opened")
    for mode in ("windowed", "full screen"):
        if mode == "full screen":
            d.keys(animation, "F5")
            wait_outer(d, animation, (0, 0) + SCREEN, "F5")
            wait_attached(d, animation, panel, "in full screen")
            time.sleep(1)
        d.run("xdotool", "windowminimize", animation)
        minimised = time.monotonic()
        wait_until("the animation window minimised", lambda: not viewable(d, animation), 10)
        check(wait_until_or_not(lambda: not panel_viewable(d), max(0.1, 2 - (time.monotonic() - minimised))),
              "%s: the panel still shows 2 s after the animation window was minimised" % mode)
        case.shot("minimise_with_window_%s" % mode.replace(" ", ""))
        d.activate(animation)
        panel = wait_panel(d, True, "%s: the panel did not come back with the animation window" % mode)
        wait_attached(d, animation, panel, "%s, back with the animation window" % mode)
        panel = f2_hides_and_shows(d, animation, "%s, back with the animation window" % mode)
    run.quit()


CASES = {f.__name__: f for f in (screens_attach, screens_detached, screens_unplugged, panel_stays_dragged,
                                 fullscreen_late_panel, minimise_with_window)}


if __name__ == "__main__":
    sys.exit(run_case(CASES, Case, failure_shot="%s-failed"))
