# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034 # the package lists are for the scripts that source this
# Shared by scripts/run and scripts/test: Debian packages and the build, each step only when needed.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${QUILLMAR_BUILD_DIR:-$ROOT/build}

say() { printf '==> %s\n' "$*"; }

# Installs whichever of the named Debian packages are missing. apt's and dpkg's hundreds of lines go to a log in the
# build directory, so that the steps stay readable, and are shown whole when they fail.
need_packages() {
    local missing=() status log=$BUILD_DIR/apt.log
    for package in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || missing+=("$package")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        say "Debian packages present: $*"
        return
    fi
    # sudo clears the environment, so the frontend setting goes through env.
    local as_root=(env DEBIAN_FRONTEND=noninteractive)
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            printf '%s %s\n' "Debian packages are missing and this user is neither root nor has sudo:" \
                "as root, run \"apt-get install ${missing[*]}\", then run $0 again." >&2
            exit 1
        fi
        as_root=(sudo "${as_root[@]}")
    fi
    say "Installing Debian packages: ${missing[*]} (apt's output goes to $log)"
    mkdir -p "$(dirname "$log")"
    if ! { "${as_root[@]}" apt-get update && "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; } \
        >"$log" 2>&1 </dev/null; then
        cat "$log" >&2
        say "Installing Debian packages failed; apt's output is above and in $log" >&2
        exit 1
    fi
}

# libgtest-dev: the rules library's tests, found when the build is configured; libfontconfig-dev: the fonts'
# configuration, which the program reads while Qt starts.
BUILD_PACKAGES=(g++ make cmake qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev libfontconfig-dev)
# The title and the Start button carry U+26A1 and U+1F5F2.
FONT_PACKAGES=(fonts-dejavu-core fonts-symbola)
# Qt's Wayland platform plugin: without it, a Wayland desktop runs the program through Xwayland, or cannot start it
# where there is no X display.
DESKTOP_PACKAGES=(qt6-wayland)
# The end-to-end tests drive the program in Xvfb, copy its log pane and read its windows' icons (xprop, of
# x11-utils, which also finds where a window is), run it under GNOME's gtk3 theme, with Openbox as the window manager
# of a long run, and on Wayland in a Weston inside Xvfb; the move and mount tests mount FAT, exFAT, NTFS and bindfs
# through FUSE (fusermount3 is fuse3's) and an ext4 whose listing gives no file types (e2fsprogs), and write a FAT
# stick as another system would, with mtools; a screen reader's events are heard over AT-SPI in a D-Bus session of
# the test's own, through Python's bindings of libatspi; network shares are served on 127.0.0.1 in a network of the
# test's own (ip, of iproute2, brings its loopback up), SMB by samba and NFS by nfs-ganesha with the portmapper
# (rpcbind, whose rpcinfo tells when they answer), and mounted as GNOME mounts them, through gvfs and its FUSE daemon,
# with gio and gdbus (libglib2.0-bin) in that D-Bus session.
TEST_PACKAGES=(xvfb xauth xdotool xclip x11-utils qt6-gtk-platformtheme openbox weston fuse3 fusefat dosfstools mtools
    exfat-fuse exfatprogs ntfs-3g bindfs e2fsprogs at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0
    iproute2 samba nfs-ganesha nfs-ganesha-vfs rpcbind gvfs-backends gvfs-fuse libglib2.0-bin)
# cpack makes the Debian package with file and dpkg-shlibdeps; its test checks the result with Debian's own tools,
# and that the installed program finds its icon in the hicolor theme, which needs the theme's index.
PACKAGE_PACKAGES=(file dpkg-dev lintian appstream desktop-file-utils hicolor-icon-theme)

# Configures the build once with a preset of CMakePresets.json: the one named as --preset NAME, else
# QUILLMAR_PRESET's, else default. CI and developers choose developer there, which makes warnings errors.
# shellcheck disable=SC2120 # .ci/run names its preset
configure() {
    [ ! -f "$BUILD_DIR/CMakeCache.txt" ] || return 0
    local preset=(--preset "${QUILLMAR_PRESET:-default}")
    [ "${1:-}" = --preset ] && preset=(--preset "$2") && shift 2
    say "Configuring in $BUILD_DIR"
    (cd "$ROOT" && cmake "${preset[@]}" -B "$BUILD_DIR" "$@")
}

# Builds what changed of the targets named, or of everything; configures first if need be.
build() {
    configure
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    say "Building ${*:-everything}"
    cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
}
