#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the Debian package and checks it the way a technician would meet it.

    check_package.py --cpack-config CPackConfig.cmake --build-dir DIR
                     --depends "pkg;pkg;..." [--artifacts DIR]

The package is made by CPack into a scratch folder; its file list, control
fields and Depends are read with dpkg-deb; desktop-file-validate, appstreamcli
and lintian judge it; then it is unpacked with dpkg -x (nothing is installed)
and the unpacked program is started under its own Xvfb and openbox: the menu
window must show, the help and read-me must be the ones beside it, and it
must quit cleanly. Nothing outside the scratch folder is changed.
"""

import argparse
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from fluxar_e2e import Desktop, Failure, Fluxar, check, wait_until  # noqa: E402

PREFIX = "opt/fluxar"
APPSTREAM_ID = "org.example.fluxar"
ICON_SIZES = (32, 48, 64, 128, 256)
# Every file of the package, and nothing else.
EXPECTED_FILES = {
    PREFIX + "/fluxar",
    PREFIX + "/Fluxar.hlp",
    PREFIX + "/Lisezmoi.txt",
    "usr/share/applications/fluxar.desktop",
    "usr/share/metainfo/%s.metainfo.xml" % APPSTREAM_ID,
    "usr/share/man/fr/man1/fluxar.1.gz",
    "usr/share/doc/fluxar/copyright",
    "usr/share/doc/fluxar/changelog.gz",
    "usr/share/lintian/overrides/fluxar",
} | {"usr/share/icons/hicolor/%dx%d/apps/fluxar.png" % (s, s) for s in ICON_SIZES}
# The help's headings and links are drawn in this blue; the page shown when
# the help file is missing has none of it.
HELP_BLUE = "#1d3f8a"


def run(*args, **kwargs):
    result = subprocess.run(list(args), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, timeout=kwargs.pop("timeout", 300), **kwargs)
    return result.returncode, result.stdout


def must(*args, **kwargs):
    rc, out = run(*args, **kwargs)
    check(rc == 0, "%s failed (%d):\n%s" % (" ".join(args), rc, out))
    return out


def section(title):
    print("\n== %s" % title, flush=True)


def build_package(cpack_config, out_dir):
    started = time.monotonic()
    must("cpack", "--config", cpack_config, "-B", out_dir)
    debs = glob.glob(os.path.join(out_dir, "*.deb"))
    check(len(debs) == 1, "expected one .deb, CPack made %s" % debs)
    deb = debs[0]
    version = must("dpkg-deb", "-f", deb, "Version").strip()
    check(os.path.basename(deb) == "fluxar_%s_amd64.deb" % version, "package file named %s" % deb)
    print("%s: %d bytes, built in %.1f s" % (os.path.basename(deb), os.path.getsize(deb),
                                              time.monotonic() - started))
    return deb


def check_fields(deb):
    fields = {}
    for name in ("Package", "Architecture", "Section", "Priority", "Maintainer", "Homepage",
                 "Installed-Size", "Depends"):
        fields[name] = must("dpkg-deb", "-f", deb, name).strip()
    print(must("dpkg-deb", "-I", deb))
    expected = {"Package": "fluxar", "Architecture": "amd64", "Section": "education",
                "Priority": "optional", "Homepage": "https://fluxar.example.org/"}
    for name, value in expected.items():
        check(fields[name] == value, "%s: %r, expected %r" % (name, fields[name], value))
    check(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>", fields["Maintainer"]),
          "Maintainer %r is not 'Name <address>'" % fields["Maintainer"])
    description = must("dpkg-deb", "-f", deb, "Description")
    # One paragraph in each language: the English synopsis and text, then French.
    check(" gaz " in description and " gas " in description, "description lacks French or English:\n" + description)
    return fields


def depends_names(depends):
    """Package names of a Depends field, alternatives included."""
    names = set()
    for alternative in re.split(r"[,|]", depends):
        name = re.sub(r"\(.*?\)|\[.*?\]|:\w+", "", alternative).strip()
        if name:
            names.add(name)
    return names


def check_contents(deb, build_dir):
    listing = must("dpkg-deb", "-c", deb)
    files = set()
    for line in listing.splitlines():
        parts = line.split(None, 5)
        mode, owner, path = parts[0], parts[1], parts[5]
        check(owner == "root/root", "%s is owned by %s" % (path, owner))
        check(build_dir not in path, "%s lies under the build folder's path" % path)
        if mode.startswith("-"):
            files.add(path[2:] if path.startswith("./") else path)
            check(mode in ("-rw-r--r--", "-rwxr-xr-x"), "%s has mode %s" % (path, mode))
    check(files == EXPECTED_FILES, "package files differ:\n  missing %s\n  unexpected %s"
          % (sorted(EXPECTED_FILES - files), sorted(files - EXPECTED_FILES)))


def check_depends(depends, required, root):
    names = depends_names(depends)
    missing = [p for p in required if p not in names]
    check(not missing, "Depends lacks %s: %s" % (missing, depends))
    # Every library the program links must come with the package that holds it.
    exe = os.path.join(root, PREFIX, "fluxar")
    dynamic = must("readelf", "-d", exe)
    check(not re.search(r"\((RPATH|RUNPATH)\)", dynamic), "the program keeps a library path:\n" + dynamic)
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", dynamic)
    check(any(n.startswith("libQt6Widgets") for n in needed), "readelf found no Qt library: %s" % needed)
    for library in needed:
        owners = must("dpkg", "-S", "*/" + library).splitlines()
        packages = {o.split(":")[0] for line in owners for o in line.split(": ")[0].split(", ")}
        print("  %-28s %s" % (library, ", ".join(sorted(packages))))
        check(packages & names, "%s comes from %s, none of them in Depends" % (library, sorted(packages)))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def check_unpacked(root, build_dir):
    for size in ICON_SIZES:
        icon = os.path.join(root, "usr/share/icons/hicolor/%dx%d/apps/fluxar.png" % (size, size))
        check(png_size(icon) == (size, size), "%s is %dx%d" % ((icon,) + png_size(icon)))
    entry = open(os.path.join(root, "usr/share/applications/fluxar.desktop"), encoding="utf-8").read()
    for line in ('Exec="/%s/fluxar"' % PREFIX, "TryExec=/%s/fluxar" % PREFIX, "Icon=fluxar"):
        check(line in entry.splitlines(), "desktop entry lacks %s" % line)
    for relative in EXPECTED_FILES:
        path = os.path.join(root, relative)
        data = open(path, "rb").read()
        if relative.endswith(".gz"):
            data = must("zcat", path).encode()
        check(build_dir.encode() not in data, "%s names the build folder" % relative)


def validators(deb, root):
    entry = os.path.join(root, "usr/share/applications/fluxar.desktop")
    section("desktop-file-validate")
    rc, out = run("desktop-file-validate", entry)
    print(out or "(no output)")
    # Hints are advice (it names two main categories: the entry shows under
    # both Education and Science, as meant); errors and warnings fail.
    check(rc == 0 and not re.search(r": (error|warning):", out), "desktop-file-validate complained")

    metainfo = os.path.join(root, "usr/share/metainfo/%s.metainfo.xml" % APPSTREAM_ID)
    section("appstreamcli validate --no-net --strict")
    rc, out = run("appstreamcli", "validate", "--no-net", "--strict", metainfo)
    print(out)
    check(rc == 0 and re.search(r"^\W*Validation was successful", out, re.M), "appstreamcli validate complained")
    # The tree as installed: the metainfo with its desktop entry and icons.
    section("appstreamcli validate-tree --no-net --strict")
    rc, out = run("appstreamcli", "validate-tree", "--no-net", "--strict", root)
    print(out)
    check(rc == 0 and re.search(r"^\W*Validation was successful", out, re.M), "appstreamcli validate-tree complained")

    section("lintian")
    started = time.monotonic()
    rc, out = run("lintian", "--tag-display-limit", "0", "--display-info", deb, timeout=400)
    print(out or "(no output)")
    print("lintian: status %d, %.1f s" % (rc, time.monotonic() - started))
    errors = [line for line in out.splitlines() if line.startswith("E:")]
    check(not errors, "lintian found errors")
    check(rc == 0, "lintian ended with status %d" % rc)


def run_unpacked(root, work, artifacts):
    """The unpacked program under its own desktop: menu window, help and
    read-me from beside it, a clean quit."""
    exe = os.path.join(root, PREFIX, "fluxar")
    # A stand-in for the desktop's opener records the file it is asked to open.
    opener_dir = os.path.join(work, "bin")
    opened = os.path.join(work, "opened.txt")
    os.makedirs(opener_dir)
    with open(os.path.join(opener_dir, "xdg-open"), "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' % opened)
    os.chmod(os.path.join(opener_dir, "xdg-open"), 0o755)
    os.environ["PATH"] = opener_dir + os.pathsep + os.environ["PATH"]

    with Desktop(work) as desktop:
        config = os.path.join(work, "config")
        program = Fluxar(desktop, exe, config).start()
        try:
            splash = desktop.wait_visible("^SplashF$")
            desktop.click(splash, 30, 30)          # a click on the logo closes the splash
            desktop.wait_hidden("^SplashF$", 5)
            main = program.main_window()

            desktop.keys(main, "alt+a", "a")         # "&Aide", "&Aide du logiciel"
            help_window = desktop.wait_visible("^Aide de Fluxar$")
            time.sleep(1)
            shot = os.path.join(work, "help.png")
            desktop.run("import", "-display", desktop.display, "-window", help_window, shot)
            blue = desktop.run("convert", shot, "-fill", "black", "+opaque", HELP_BLUE, "-fill", "white",
                               "-opaque", HELP_BLUE, "-format", "%[fx:round(mean*w*h)]", "info:").stdout
            print("help window: %s pixels of the help's blue" % blue.strip())
            check(int(blue) > 200, "the help window does not show the help file beside the program")
            desktop.keys(help_window, "Escape")
            desktop.wait_hidden("^Aide de Fluxar$")

            desktop.keys(main, "alt+a", "l")         # "&Aide", "&Lisez Moi"
            wait_until("the read-me handed to xdg-open", lambda: os.path.exists(opened), 15)
            asked = open(opened).read().split("\n")[0]
            check(asked == os.path.join(root, PREFIX, "Lisezmoi.txt") and os.path.isfile(asked),
                  "the read-me opened is %r" % asked)

            program.quit_by_menu(main)
            print("the unpacked program showed its menu window, its help and read-me, and quit with status 0")
        except Failure:
            if artifacts:
                os.makedirs(artifacts, exist_ok=True)
                desktop.screenshot(os.path.join(artifacts, "deb_package.png"))
            print("--- fluxar output ---\n" + program.output())
            raise
        finally:
            program.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack-config", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--depends", required=True, help="package names, separated by ';'")
    parser.add_argument("--artifacts")
    args = parser.parse_args()
    required = [p for p in args.depends.split(";") if p]
    build_dir = os.path.realpath(args.build_dir)

    work = tempfile.mkdtemp(prefix="fluxar-deb-")
    started = time.monotonic()
    try:
        deb = build_package(args.cpack_config, os.path.join(work, "out"))
        fields = check_fields(deb)
        check_contents(deb, build_dir)
        root = os.path.join(work, "root")
        must("dpkg", "-x", deb, root)
        section("Depends: %s" % fields["Depends"])
        check_depends(fields["Depends"], required, root)
        check_unpacked(root, build_dir)
        validators(deb, root)
        section("the unpacked program")
        run_unpacked(root, work, args.artifacts)
    except Failure as failure:
        print("FAIL deb_package: %s" % failure)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS deb_package (%.1f s)" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
