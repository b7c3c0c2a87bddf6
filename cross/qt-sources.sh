# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the static-Qt builds (windows/build-qt.sh, web/build-qt.sh):
# the sources of Debian's own Qt, of the host's version, fetched once into
# $SRC. The caller sets SRC (a folder in its cache) and `here`, and defines say.
# Sets QT_VERSION and QT_UPSTREAM; `fetch <source package>` prints the
# unpacked folder.

QT_VERSION=$(dpkg-query -W -f='${Version}' qt6-base-dev)      # e.g. 6.4.2+dfsg-10
QT_UPSTREAM=${QT_VERSION%%[+-]*}

# apt-get source needs deb-src lines: add them, for exactly the archives the
# binary packages come from, only when apt knows no source package yet.
enable_sources() {
    [ -n "$(apt-cache showsrc qt6-base 2>/dev/null)" ] && return
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    local f out=/etc/apt/sources.list.d/fluxar-deb-src.sources tmp
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        # deb822 stanzas: keep those of type deb, as deb-src.
        awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:([^\n]* )?deb( [^\n]*)?(\n|$)/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$tmp.list"
    done
    if [ -s "$tmp" ]; then
        say "adding source lines to $out"
        $sudo install -m 644 "$tmp" "$out"
    fi
    if [ -s "$tmp.list" ]; then
        say "adding source lines to ${out%.sources}.list"
        $sudo install -m 644 "$tmp.list" "${out%.sources}.list"
    fi
    rm -f "$tmp" "$tmp.list"
    $sudo apt-get update -q >&2   # stdout is fetch's answer
}

# Qt Charts when the archive has no source files for it: the upstream module
# archive of the same version, checked against this checksum before it is
# unpacked. FLUXAR_QTCHARTS_TARBALL names it; otherwise it is looked for in
# shared/third-party beside the repository.
QTCHARTS_TARBALL_NAME=qtcharts-everywhere-src-$QT_UPSTREAM.tar.xz
QTCHARTS_SHA256_6_4_2=7a93cef9290e1c534c8449bfb3058a741a175c604b3f5254ed3cbafad57567ae
QTCHARTS_TARBALL=${FLUXAR_QTCHARTS_TARBALL:-$(cd "$here/../.." && pwd)/shared/third-party/$QTCHARTS_TARBALL_NAME}

# unpack_qtcharts: the module archive into $SRC/qt6-charts-<version>, where
# fetch looks for it; false (with a message) when it is missing or wrong.
unpack_qtcharts() {
    local sum
    if [ "$QT_UPSTREAM" != 6.4.2 ]; then
        say "no known checksum of $QTCHARTS_TARBALL_NAME for Qt $QT_UPSTREAM"
        return 1
    fi
    if [ ! -f "$QTCHARTS_TARBALL" ]; then
        say "Qt Charts $QT_UPSTREAM: neither 'apt-get source qt6-charts' nor the file $QTCHARTS_TARBALL."
        say "Download $QTCHARTS_TARBALL_NAME (the Qt Charts module archive of Qt $QT_UPSTREAM) and put it there,"
        say "or name it with FLUXAR_QTCHARTS_TARBALL=/path/to/$QTCHARTS_TARBALL_NAME."
        return 1
    fi
    sum=$(sha256sum "$QTCHARTS_TARBALL" | cut -d' ' -f1)
    if [ "$sum" != "$QTCHARTS_SHA256_6_4_2" ]; then
        say "$QTCHARTS_TARBALL: SHA-256 $sum, expected $QTCHARTS_SHA256_6_4_2; not used"
        return 1
    fi
    say "unpacking $QTCHARTS_TARBALL (SHA-256 checked) into $SRC"
    rm -rf "$SRC/qtcharts-everywhere-src-$QT_UPSTREAM" "$SRC/qt6-charts-$QT_UPSTREAM"
    tar -xJf "$QTCHARTS_TARBALL" -C "$SRC"
    mv "$SRC/qtcharts-everywhere-src-$QT_UPSTREAM" "$SRC/qt6-charts-$QT_UPSTREAM"
}

# fetch <source package>: unpacks the version matching the host's Qt.
fetch() {
    local pkg=$1 dir
    mkdir -p "$SRC"
    dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-$QT_UPSTREAM*" | head -n1)
    if [ -z "$dir" ]; then
        enable_sources
        say "fetching the sources of $pkg $QT_UPSTREAM into $SRC"
        if ! (cd "$SRC" && apt-get source -q "$pkg" >&2); then
            [ "$pkg" = qt6-charts ] && unpack_qtcharts || true
        fi
        dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-$QT_UPSTREAM*" | head -n1)
    fi
    [ -n "$dir" ] || { say "no sources of $pkg $QT_UPSTREAM in $SRC"; exit 1; }
    printf '%s\n' "$dir"
}

# The feature switches both static builds share: what Fluxar uses (Core,
# Gui, Widgets, Test) and the bundled third-party libraries, so the result
# depends on no library of the target system. No Vulkan: the program paints
# with QPainter only (the builds say whether OpenGL is wanted).
QT_COMMON_OPTIONS=(-static -release -qt-host-path /usr -nomake examples -nomake tests
    -no-feature-vulkan
    -no-feature-sql -no-feature-network -no-feature-dbus -no-feature-printsupport
    -no-feature-concurrent -no-feature-xml
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-icu)
QT_HOST_INFO_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo
