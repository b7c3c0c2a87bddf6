#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end runs of the measurement window, on the desktop of fluxar_e2e.

    fluxar_mesures_e2e.py FLUXAR CASE ARTIFACT_DIR

CASE is sweep_small or sweep_large: 500 molecules of radius 2 or 50 at
5 px/c, 30 s points. F6 on the animation window opens " Mesures"; its fast
sweep (Alt+P), which waits at each place for the gas to spread, must fill 8
rows after the one Enter took at once, while the gas drawn at start was
still spreading; "Copier" (Alt+C) puts them on the clipboard as 10
tab-separated lines of 21 cells, the 13th (the row's mark) "gaz non réparti"
for the first row and empty for the sweep's, then the pressure's eight (a
pressure, a temperature of some 300 K, no collisions), then after an empty
line the fits, each value a plain number (no space inside). The window's pictures go to
ARTIFACT_DIR, pass or fail, to be looked at: mesures_<case>_open.png just
after it opened (the gas drawn at start still spreading), mesures_<case>.png
after the sweep; the rows are printed.

CASE live_closed: a live sweep (Alt+B) with the piston at 60 % waits for
the gas to spread at its first place, which the sweep bar says; closing the
window cancels it and puts the piston back (60 in the settings at the end),
and the bar says so when the window opens again. Pictures:
mesures_live_waiting.png, mesures_live_closed.png.

CASE layout: on a first opening ever (nothing stored of the window), F6
places the window beside the animation window (500 x 400 at the top left of
the 1024 x 768 screen), covering neither it nor the panel on its corner,
wholly on the screen. A click in the animation keeps it above the animation
window; so does a click after the animation is maximised under it. Its
place counts as chosen at the end (Mesures/Placed). Pictures:
mesures_layout_beside.png, mesures_layout_maximised.png.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fluxar_e2e import (Fluxar, SETTINGS_RELATIVE, check, learn, run_case,  # noqa: E402
                        program_values, read_conf, wait_until, wait_until_or_not, with_title, write_conf)
from fluxar_e2e_class import (SCREEN, client_rect, double_click_title, inside, outer_rect,  # noqa: E402
                              stacking)

MESURES_WINDOW = "Mesures"
SIZES = {"sweep_small": "0", "sweep_large": "15"}   # SizeTable index: radius 2, radius 50


def decimal(text):
    return float(text.replace(",", "."))


def open_mesures(case, name, size, piston, duration):
    """A run of 500 molecules of the given size index, the piston and the
    duration index as given, opened up to the measurement window:
    (title, run, animation, measurement window)."""
    title, _ = learn(case)
    config = case.config(name)
    write_conf(os.path.join(config, SETTINGS_RELATIVE), with_title(title, {
        "Options/SplashFlag": "0",
        "Animation/NbMolecsIndex": "15", "Animation/SizeMolecsIndex": size,
        "Animation/SpeedMolecsIndex": "4", "Animation/PCPiston": piston,
        "DisplayF/X": "0", "DisplayF/Y": "0", "DisplayF/W": "620", "DisplayF/H": "460",
        "MesuresF/X": "0", "MesuresF/Y": "0", "MesuresF/W": "1010", "MesuresF/H": "650",
        # The panel, which stays on top, out of the picture.
        "Options/AttachFlag": "0", "ControlF/X": "780", "ControlF/Y": "690",
        "Mesures/DureeIndex": duration,
    }))
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    animation, _ = run.open_animation(run.main_window())
    time.sleep(1)
    case.desktop.keys(animation, "F6")
    mesures = case.desktop.wait_visible(MESURES_WINDOW, 15)
    time.sleep(1)
    return title, run, animation, mesures


def sweep(case, name, artifacts):
    title, run, animation, mesures = open_mesures(case, name, SIZES[name], "100", "3")
    os.makedirs(artifacts, exist_ok=True)
    opened = os.path.join(artifacts, "mesures_%s_open.png" % name)
    case.desktop.run("import", "-display", case.desktop.display, "-window", mesures, opened, check_rc=False)
    print("picture of the window as it opened: %s" % opened)
    case.desktop.keys(mesures, "Return", opens_menu=False)  # "Relever", too early
    case.desktop.keys(mesures, "alt+p", opens_menu=False)  # "Balayage rapide"

    def copied_rows():
        # The fast sweep runs in slices while the window answers: "Copier"
        # until its eight rows are there.
        case.desktop.keys(mesures, "alt+c", opens_menu=False)  # "Copier"
        text = case.desktop.run("xclip", "-o", "-selection", "clipboard", check_rc=False).stdout
        return text if len(text.partition("\n\n")[0].rstrip("\n").split("\n")) >= 10 else ""
    text = wait_until("the table on the clipboard", copied_rows, 60)
    table, _, fits = text.partition("\n\n")
    lines = table.rstrip("\n").split("\n")
    print(text)
    check(len(lines) == 10, "%d lines on the clipboard, expected a header and 9 rows" % len(lines))
    check(lines[0].split("\t")[0] == "Volume (px²)", "header %r" % lines[0])
    early = lines[1].split("\t")
    check(early[12] == "gaz non réparti", "the row taken at once is not marked: %r" % lines[1])
    rows = [line.split("\t") for line in lines[2:]]
    check(all(len(r) == 21 for r in rows), "rows of 21 cells expected")
    check(all(r[12] == "" for r in rows), "a sweep row is marked: %s" % [r[12] for r in rows])
    # The pressure's columns: a pressure above the ideal gas's (the drawn
    # gas's vertical motion has more energy), one temperature, no collisions.
    check(all(decimal(r[13]) > decimal(r[15]) > 0 for r in rows), "pressure or ideal gas wrong: %s" % [r[13:16] for r in rows])
    check(len({r[16] for r in rows}) == 1 and 200 < decimal(rows[0][16]) < 400, "temperature %s" % [r[16] for r in rows])
    check(all(r[20] == "non" for r in rows), "collisions column %s" % [r[20] for r in rows])
    volumes = [decimal(r[0]) for r in rows]
    check(volumes == sorted(volumes, reverse=True) and len(set(volumes)) == 8,
          "volumes not from the lowest piston up: %s" % volumes)
    check(all(r[1] == "500" and r[3] == ("2" if name == "sweep_small" else "50") for r in rows),
          "count or radius column wrong")
    rates = [decimal(r[8]) for r in rows]
    check(rates == sorted(rates), "rates do not rise as the volume shrinks: %s" % rates)
    # Impacts over seconds give the rate back.
    check(all(abs(int(r[7]) / decimal(r[6]) - decimal(r[8])) < 0.006 for r in rows), "impacts / seconds is not the rate")
    fit_lines = [line.split("\t") for line in fits.strip("\n").split("\n")]
    check(fit_lines[0][:3] == ["Ajustement", "Grandeur", "Valeur"] and len(fit_lines) > 2, "no fits after the table: %r" % fits)
    check(all(re.fullmatch(r"-?[0-9]+(,[0-9]+)?", f[2]) for f in fit_lines[1:]), "a fit value is not a plain number: %r" % fits)
    time.sleep(1)
    shot = os.path.join(artifacts, "mesures_%s.png" % name)
    case.desktop.run("import", "-display", case.desktop.display, "-window", mesures, shot, check_rc=False)
    print("picture of the window: %s" % shot)

    main = run.close_animation(animation)
    check(case.desktop.visible(MESURES_WINDOW), "the measurement window closed with the animation")
    run.quit_by_menu(main)
    written = program_values(title, read_conf(run.settings))
    check(written.get("MesuresF/W") and written.get("Mesures/DureeIndex") == "3",
          "the measurement window's settings were not kept: %s"
          % {k: v for k, v in written.items() if k.startswith("Mesures")})


def live_closed(case):
    title, run, animation, mesures = open_mesures(case, "live_closed", "0", "60", "1")
    case.desktop.keys(mesures, "alt+b", opens_menu=False)  # "Balayage"
    time.sleep(3)
    os.makedirs(case.artifacts, exist_ok=True)
    waiting = os.path.join(case.artifacts, "mesures_live_waiting.png")
    case.desktop.run("import", "-display", case.desktop.display, "-window", mesures, waiting, check_rc=False)
    print("picture of the waiting sweep: %s" % waiting)
    run.close(mesures)
    case.desktop.wait_hidden(MESURES_WINDOW, 15)
    case.desktop.keys(animation, "F6")
    mesures = case.desktop.wait_visible(MESURES_WINDOW, 15)
    time.sleep(1)
    closed = os.path.join(case.artifacts, "mesures_live_closed.png")
    case.desktop.run("import", "-display", case.desktop.display, "-window", mesures, closed, check_rc=False)
    print("picture of the window opened again: %s" % closed)
    main = run.close_animation(animation)
    run.quit_by_menu(main)
    written = program_values(title, read_conf(run.settings))
    check(written.get("Animation/PCPiston") == "60",
          "the piston was not put back: PCPiston %s" % written.get("Animation/PCPiston"))


def intersects(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def layout(case):
    title, _ = learn(case)
    config = case.config("layout")
    write_conf(os.path.join(config, SETTINGS_RELATIVE), with_title(title, {
        "Options/SplashFlag": "0",
        "DisplayF/X": "0", "DisplayF/Y": "0", "DisplayF/W": "500", "DisplayF/H": "400",
    }))
    run = Fluxar(case.desktop, case.exe, config).start()
    case.runs.append(run)
    animation, panel = run.open_animation(run.main_window())
    time.sleep(1)
    case.desktop.keys(animation, "F6")
    mesures = case.desktop.wait_visible(MESURES_WINDOW, 15)
    time.sleep(1.5)  # the window manager's answers
    os.makedirs(case.artifacts, exist_ok=True)
    d = case.desktop
    place, beside, corner = outer_rect(d, mesures), outer_rect(d, animation), outer_rect(d, panel)
    d.screenshot(os.path.join(case.artifacts, "mesures_layout_beside.png"))
    print("measurement window %s, animation %s, panel %s" % (place, beside, corner))
    check(inside(place, (0, 0) + SCREEN), "the measurement window is not wholly on the screen: %s" % (place,))
    check(not intersects(place, beside), "the measurement window covers the animation: %s over %s" % (place, beside))
    check(not intersects(place, corner), "the panel covers the measurement window: %s over %s" % (corner, place))

    def above():
        order = stacking(d)
        return str(int(mesures)) in order and str(int(animation)) in order and \
            order.index(str(int(mesures))) > order.index(str(int(animation)))
    ax, ay, aw, ah = client_rect(d, animation)
    d.click(animation, aw // 4, ah // 2)
    check(wait_until_or_not(above, 3), "a click in the animation put it over the measurement window (stacking %s)"
          % stacking(d))
    double_click_title(d, animation)
    wait_until("the animation maximised", lambda: client_rect(d, animation)[2] > 900, 10)
    time.sleep(1)
    d.click(animation, 100, 300)
    time.sleep(0.5)
    d.screenshot(os.path.join(case.artifacts, "mesures_layout_maximised.png"))
    check(above(), "the maximised animation covers the measurement window after a click (stacking %s)" % stacking(d))
    run.close(mesures)
    case.desktop.wait_hidden(MESURES_WINDOW, 15)
    main = run.close_animation(animation)
    run.quit_by_menu(main)
    written = program_values(title, read_conf(run.settings))
    check(written.get("Mesures/Placed") == "1", "the first place was not kept as chosen: %s"
          % {k: v for k, v in written.items() if k.startswith("Mesures")})


CASES = {name: (lambda case, name=name: sweep(case, name, case.artifacts)) for name in SIZES}
CASES["live_closed"] = live_closed
CASES["layout"] = layout


if __name__ == "__main__":
    sys.exit(run_case(CASES))
