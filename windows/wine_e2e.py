#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real Fluxar.exe under Wine, on Xvfb + openbox, and its installer.

    wine_e2e.py BUILD_DIR ARTIFACT_DIR

Runs in the Wine prefix named by WINEPREFIX (windows/test.sh makes a fresh
one). Three cases, in order:
  first_run   the program starts, shows the menu window, opens the
              animation, goes full screen (F5) and back, opens the
              measurement window (F6), closes both, quits; the registry then
              holds every value, each a REG_SZ, with its first-run text;
  second_run  values put into the registry (and one of another type, as
              another tool could write it) are read back by the next start
              and written again as read;
  installer   Fluxar-<version>-setup.exe /S installs the program, its help,
              its read-me with Windows line ends and a Start-menu shortcut;
              the uninstaller /S removes them and leaves the settings.
Screenshots and the registry as `wine reg query` shows it go to ARTIFACT_DIR.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from fluxar_e2e import (DEFAULTS, NON_DEFAULT, SCREEN_H, SCREEN_W, SPLASH_WINDOW, Desktop, Failure, Fluxar,  # noqa: E402
                        check, compare, wait_until)

ROOT_KEY = r"HKEY_CURRENT_USER\Software\P.Quenor\Fluxar"
MESURES_WINDOW = "Mesures"


def wine(*args, check_rc=True):
    result = subprocess.run(["wine"] + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=120)
    out = result.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
    if check_rc and result.returncode != 0:
        raise Failure("wine %s failed (%d): %s" % (" ".join(args), result.returncode,
                                                   result.stderr.decode("utf-8", "replace")))
    return out


def registry():
    """(raw `reg query` output, {title: {"MainF/X": (type, text)}})."""
    raw = wine("reg", "query", ROOT_KEY, "/s", check_rc=False)
    groups = {}
    key = None
    for line in raw.split("\n"):
        if line.startswith(ROOT_KEY + "\\"):
            key = line[len(ROOT_KEY) + 1:].split("\\")
        elif line.startswith("    ") and key and len(key) == 2:
            name, kind, *text = line[4:].split("    ", 2)
            groups.setdefault(key[0], {})["%s/%s" % (key[1], name)] = (kind, text[0] if text else "")
    return raw, groups


def the_group(groups):
    check(len(groups) == 1, "expected one title key below %s, found %s" % (ROOT_KEY, sorted(groups)))
    return next(iter(groups.items()))


def put_values(title, values, artifacts):
    """Writes values {"MainF/X": (type, data)} with regedit, in one go."""
    lines = ["Windows Registry Editor Version 5.00", ""]
    by_key = {}
    for name, (kind, data) in values.items():
        sub, value = name.split("/")
        by_key.setdefault(sub, []).append((value, kind, data))
    for sub, entries in sorted(by_key.items()):
        lines.append("[%s\\%s\\%s]" % (ROOT_KEY, title, sub))
        for value, kind, data in entries:
            if kind == "REG_DWORD":
                lines.append('"%s"=dword:%08x' % (value, data))
            else:
                lines.append('"%s"="%s"' % (value, data))
        lines.append("")
    path = os.path.join(artifacts, "values.reg")
    with open(path, "wb") as f:
        f.write(b"\xff\xfe" + "\r\n".join(lines).encode("utf-16-le"))
    wine("regedit", "/S", "Z:" + path.replace("/", "\\"))


class WineFluxar(Fluxar):
    """Fluxar.exe started through wine; the wine process ends with it."""

    def start(self):
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen(["wine", self.exe], env=self.desktop.env(),
                                        stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)
        return self


def first_run(desktop, exe, artifacts):
    run = WineFluxar(desktop, exe, artifacts).start()
    main = run.main_window(120)   # the first start of a Wine prefix is slow
    time.sleep(2)
    desktop.screenshot(os.path.join(artifacts, "wine-menu.png"))   # with the splash, if it shows
    desktop.wait_hidden(SPLASH_WINDOW, 20)
    animation, _ = run.open_animation(main)
    time.sleep(2)
    desktop.screenshot(os.path.join(artifacts, "wine-animation.png"))

    # F5: the animation covers the screen; F5 again: back where it was.
    before = desktop.geometry(animation)
    desktop.keys(animation, "F5")
    wait_until("the animation full screen",
               lambda: desktop.geometry(animation) == (0, 0, SCREEN_W, SCREEN_H), 30)
    time.sleep(1)
    desktop.screenshot(os.path.join(artifacts, "wine-fullscreen.png"))
    desktop.keys(animation, "F5")
    wait_until("the animation back in its window", lambda: desktop.geometry(animation) == before, 30)

    # F6: the measurement window, its charts drawn.
    desktop.keys(animation, "F6")
    mesures = desktop.wait_visible(MESURES_WINDOW, 60)
    time.sleep(4)
    desktop.screenshot(os.path.join(artifacts, "wine-mesures.png"))
    run.close(mesures)
    desktop.wait_hidden(MESURES_WINDOW)

    main = run.close_animation(animation)
    run.quit_by_menu(main)

    raw, groups = registry()
    with open(os.path.join(artifacts, "reg-query-first-run.txt"), "w") as f:
        f.write(raw)
    title, values = the_group(groups)
    kinds = {kind for kind, _ in values.values()}
    check(kinds == {"REG_SZ"}, "value types %s" % sorted(kinds))
    texts = {name: text for name, (_, text) in values.items()}
    version = texts.pop("Infos/Version", "")
    check(len(version) == 35, "version text %r" % version)
    for key in ("ControlF/W", "ControlF/H"):
        check(int(texts.pop(key, "0")) > 0, "%s = %r" % (key, values.get(key)))
    # The panel followed the animation in and out of full screen: its place
    # is the one it was left at, not the first run's default.
    for key in ("ControlF/X", "ControlF/Y"):
        check(texts.pop(key, "").lstrip("-").isdigit(), "%s = %r" % (key, values.get(key)))
    compare({k: v for k, v in DEFAULTS.items() if k not in ("ControlF/X", "ControlF/Y")}, texts,
            "registry after the first run")
    return title, values


def second_run(desktop, exe, artifacts, title, first):
    stored = {name: ("REG_SZ", text) for name, text in NON_DEFAULT.items()}
    # A number written by another tool is not a string: it reads as its
    # default (true) and is written back as the string "1".
    stored["Options/HintFlag"] = ("REG_DWORD", 0)
    put_values(title, stored, artifacts)

    run = WineFluxar(desktop, exe, artifacts).start()
    main = run.main_window(120)
    check(not desktop.visible(SPLASH_WINDOW), "the splash shows although SplashFlag is 0")
    run.quit_by_menu(main)

    raw, groups = registry()
    with open(os.path.join(artifacts, "reg-query-second-run.txt"), "w") as f:
        f.write(raw)
    check(list(groups) == [title], "title keys %s" % sorted(groups))
    values = groups[title]
    expected = {name: ("REG_SZ", text) for name, text in NON_DEFAULT.items()}
    expected["Options/HintFlag"] = ("REG_SZ", "1")
    for key in ("Infos/Auteur", "Infos/Version"):
        expected[key] = first[key]
    # The panel's size is its form's, written as it is: not a stored value.
    for key in ("ControlF/W", "ControlF/H"):
        kind, text = values.pop(key, ("", ""))
        check(kind == "REG_SZ" and text.isdigit() and int(text) > 0, "%s = %r" % (key, (kind, text)))
    compare(expected, values, "registry after a start over stored values")


def installer(build, artifacts):
    setups = [name for name in os.listdir(build) if name.startswith("Fluxar-") and name.endswith("-setup.exe")]
    check(len(setups) == 1, "installers in %s: %s" % (build, setups))
    wine(os.path.join(build, setups[0]), "/S")
    drive_c = os.path.join(os.environ["WINEPREFIX"], "drive_c")
    folder = os.path.join(drive_c, "Program Files", "Fluxar")
    shortcut = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Fluxar.lnk")
    for name in ("Fluxar.exe", "Fluxar.hlp", "Lisezmoi.txt", "Desinstaller.exe"):
        check(os.path.isfile(os.path.join(folder, name)), "%s not installed in %s" % (name, folder))
    check(os.path.isfile(shortcut), "no Start-menu shortcut")
    with open(os.path.join(folder, "Lisezmoi.txt"), "rb") as f:
        readme = f.read()
    check(readme.count(b"\n") > 10 and readme.count(b"\r\n") == readme.count(b"\n"),
          "the read-me has not Windows line ends")
    with open(os.path.join(build, "app", "Fluxar.exe"), "rb") as f:
        check(len(f.read()) > 0, "no Fluxar.exe in the build")

    # The uninstaller copies itself away and returns at once: wait for it.
    wine(r"C:\Program Files\Fluxar\Desinstaller.exe", "/S")
    wait_until("the uninstaller to remove the program", lambda: not os.path.exists(folder), 60)
    check(not os.path.exists(shortcut), "the Start-menu shortcut stayed")
    check(the_group(registry()[1]), "the uninstaller removed the settings")


def main():
    build, artifacts = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(artifacts, exist_ok=True)
    exe = os.path.join(build, "app", "Fluxar.exe")
    with tempfile.TemporaryDirectory(prefix="fluxar-wine-") as work:
        try:
            with Desktop(work) as desktop:
                try:
                    title, first = first_run(desktop, exe, artifacts)
                    print("first_run: passed")
                    second_run(desktop, exe, artifacts, title, first)
                    print("second_run: passed")
                    installer(build, artifacts)
                    print("installer: passed")
                except Failure:
                    desktop.screenshot(os.path.join(artifacts, "wine-failure.png"))
                    print("visible windows: %s" % desktop.visible_titles())
                    raise
        except Failure as failure:
            print("FAILED: %s" % failure)
            for name in sorted(os.listdir(work)):
                if name.startswith("fluxar-"):
                    with open(os.path.join(work, name), "rb") as f:
                        print("--- %s\n%s" % (name, f.read().decode("utf-8", "replace")[-3000:]))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
