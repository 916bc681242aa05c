#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree into a temporary folder and checks what a user would install:
# its name and fields, exactly its files, dependencies that name every library the program loads, the desktop
# entry and the icon it names, the documents with the licence, and the metainfo, what lintian and appstreamcli make
# of it, and that it installs, starts and removes cleanly on this system.
# Usage: check_deb.sh BUILD_DIR VERSION REPOSITORY_URL
set -euo pipefail

build_dir=$1
version=$2
repository_url=$3

say() { printf '==> %s\n' "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

work=$(mktemp -d)
lintian_pid=
cleanup() {
    [ -z "$lintian_pid" ] || kill "$lintian_pid" 2>/dev/null || true
    wait
    rm -rf "$work"
}
trap cleanup EXIT

say "Building the package with cpack into $work/out"
if ! (cd "$build_dir" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack failed"
fi
arch=$(dpkg --print-architecture)
deb=$work/out/quillmar_${version}_${arch}.deb
[ -f "$deb" ] || fail "no quillmar_${version}_${arch}.deb; cpack made: $(cd "$work/out" && ls -- *.deb)"

# lintian takes longest; it runs while the checks below do, and its findings come last. No tag is suppressed.
say "Starting lintian on $(basename "$deb")"
lintian --display-info --pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 &
lintian_pid=$!

say "Checking the control fields"
dpkg-deb -I "$deb" >"$work/info"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillmar ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture), not $arch"
[ "$(field Section)" = utils ] || fail "Section is \"$(field Section)\", not utils"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
    fail "Maintainer \"$(field Maintainer)\" is no \"Name <address>\""
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 2 ] || fail "the Description has no long text under its summary"

[ "$(field Homepage)" = "$repository_url" ] || fail "Homepage is $(field Homepage), not $repository_url"
[ "$(field Recommends)" = "fonts-symbola, qt6-wayland" ] ||
    fail "Recommends is \"$(field Recommends)\", not \"fonts-symbola, qt6-wayland\""

say "Checking the files: the program, its desktop entry and icon, documents and metainfo, nothing else"
dpkg -x "$deb" "$work/root"
actual=$(cd "$work/root" && find . -mindepth 1 -printf '%y %m %P\n' | sort -k3)
expected='d 755 usr
d 755 usr/bin
f 755 usr/bin/quillmar
d 755 usr/share
d 755 usr/share/applications
f 644 usr/share/applications/quillmar.desktop
d 755 usr/share/doc
d 755 usr/share/doc/quillmar
f 644 usr/share/doc/quillmar/changelog.gz
f 644 usr/share/doc/quillmar/copyright
d 755 usr/share/icons
d 755 usr/share/icons/hicolor
d 755 usr/share/icons/hicolor/128x128
d 755 usr/share/icons/hicolor/128x128/apps
f 644 usr/share/icons/hicolor/128x128/apps/quillmar.png
d 755 usr/share/icons/hicolor/16x16
d 755 usr/share/icons/hicolor/16x16/apps
f 644 usr/share/icons/hicolor/16x16/apps/quillmar.png
d 755 usr/share/icons/hicolor/24x24
d 755 usr/share/icons/hicolor/24x24/apps
f 644 usr/share/icons/hicolor/24x24/apps/quillmar.png
d 755 usr/share/icons/hicolor/256x256
d 755 usr/share/icons/hicolor/256x256/apps
f 644 usr/share/icons/hicolor/256x256/apps/quillmar.png
d 755 usr/share/icons/hicolor/32x32
d 755 usr/share/icons/hicolor/32x32/apps
f 644 usr/share/icons/hicolor/32x32/apps/quillmar.png
d 755 usr/share/icons/hicolor/48x48
d 755 usr/share/icons/hicolor/48x48/apps
f 644 usr/share/icons/hicolor/48x48/apps/quillmar.png
d 755 usr/share/icons/hicolor/64x64
d 755 usr/share/icons/hicolor/64x64/apps
f 644 usr/share/icons/hicolor/64x64/apps/quillmar.png
d 755 usr/share/icons/hicolor/scalable
d 755 usr/share/icons/hicolor/scalable/apps
f 644 usr/share/icons/hicolor/scalable/apps/quillmar.svg
d 755 usr/share/man
d 755 usr/share/man/man1
f 644 usr/share/man/man1/quillmar.1.gz
d 755 usr/share/metainfo
f 644 usr/share/metainfo/org.example.quillmar.metainfo.xml'
if [ "$actual" != "$expected" ]; then
    diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
    fail "the package's files are not as expected (- expected, + found)"
fi
owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "files are owned by $owners, not root/root"
binary=$work/root/usr/bin/quillmar
readelf -h "$binary" | grep -q 'Type:.*EXEC\|Type:.*DYN' || fail "usr/bin/quillmar is no executable"
if readelf -d "$binary" | grep -q -E '\((RPATH|RUNPATH)\)'; then
    fail "usr/bin/quillmar carries a library search path: $(readelf -d "$binary" | grep -E 'R(UN)?PATH')"
fi
if readelf -S "$binary" | grep -q '\.debug_info'; then
    fail "usr/bin/quillmar still carries its debugging information"
fi

say "Checking Depends: $(field Depends)"
declare -A depends=()
IFS=',' read -ra entries <<<"$(field Depends)"
for entry in "${entries[@]}"; do
    read -r name relation <<<"$entry"
    [[ $name != *'|'* && $relation != *'|'* ]] || fail "unexpected alternatives in Depends: $entry"
    depends[$name]=1
    installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) ||
        fail "Depends names $name, which is not installed here"
    if [ -n "$relation" ]; then
        read -r op wanted <<<"${relation//[()]/ }"
        dpkg --compare-versions "$installed" "$op" "$wanted" || fail "$name $installed here does not satisfy $entry"
    fi
done
# Every library the program asks for must come from a package that Depends names.
for library in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner=$(dpkg -S "*/$library" 2>/dev/null | grep -v -- '-dev' | head -n 1 | cut -d: -f1) ||
        fail "no installed package holds $library"
    [ -n "$owner" ] || fail "no installed package holds $library"
    [ -n "${depends[$owner]:-}" ] || fail "$library comes from $owner, which Depends does not name"
done
# Debian 13 renamed the libraries whose interface has a time_t in it, libqt6core6 to libqt6core6t64.
for name in libqt6core6 libqt6gui6 libqt6widgets6; do
    [ -n "${depends[$name]:-}${depends[${name}t64]:-}" ] || fail "Depends names neither $name nor ${name}t64"
done

say "Validating the desktop entry"
entry=$work/root/usr/share/applications/quillmar.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects quillmar.desktop"
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$work/root/usr/bin/$command" ] ||
    fail "the desktop entry runs $command, which the package does not put in usr/bin"

say "Checking the icon that the desktop entry names"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ "$icon" = quillmar ] || fail "the desktop entry names the icon \"$icon\", not the program's own quillmar"
themed=$work/root/usr/share/icons/hicolor
# Software centres take the 64- and 128-pixel ones, menus the small ones; each must be drawn at its folder's size.
for size in 16 24 32 48 64 128 256; do
    png=$themed/${size}x${size}/apps/$icon.png
    [ -f "$png" ] || fail "the package has no ${size}x${size}/apps/$icon.png for the desktop entry's icon"
    [[ $(file -b "$png") == "PNG image data, $size x $size, "* ]] ||
        fail "${size}x${size}/apps/$icon.png is \"$(file -b "$png")\", not a PNG of $size x $size"
done
svg=$themed/scalable/apps/$icon.svg
[[ $(file -b "$svg") == "SVG Scalable Vector Graphics image"* ]] ||
    fail "scalable/apps/$icon.svg is \"$(file -b "$svg")\", not an SVG"

say "Checking the changelog, the copyright file, the manual page and the metainfo"
gunzip -c "$work/root/usr/share/doc/quillmar/changelog.gz" >"$work/changelog"
newest=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$newest" = "$version" ] || fail "the changelog's newest entry is $newest, not the package's $version"
released=$(date -u -d "$(dpkg-parsechangelog -l "$work/changelog" -S Date)" +%Y-%m-%d)
# The licence of the whole program, in Debian's machine-readable form, pointing to the text Debian ships; lintian
# checks the rest of the form.
copyright=$work/root/usr/share/doc/quillmar/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format: $(head -n 1 "$copyright")"
files_license=$(awk '/^Files: \*$/ { found = 1 } found && /^License:/ { print $2; exit }' "$copyright")
[ "$files_license" = GPL-3+ ] || fail "the copyright file licenses Files: * under \"$files_license\", not GPL-3+"
grep -qF '/usr/share/common-licenses/GPL-3"' "$copyright" ||
    fail "the copyright file does not point to /usr/share/common-licenses/GPL-3"
manual=$work/root/usr/share/man/man1/quillmar.1.gz
zgrep -qF "$repository_url" "$manual" || fail "the manual page does not name $repository_url for reporting problems"
metainfo=$work/root/usr/share/metainfo/org.example.quillmar.metainfo.xml
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
[ "$homepage" = "$repository_url" ] || fail "the metainfo's homepage is \"$homepage\", not $repository_url"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$work/root/usr/share/applications/$launchable" ] ||
    fail "the metainfo launches \"$launchable\", a desktop entry the package does not hold"
project_license=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$metainfo")
[ "$project_license" = GPL-3.0-or-later ] ||
    fail "the metainfo's project_license is \"$project_license\", not GPL-3.0-or-later"
stock=$(sed -n 's|.*<icon type="stock">\(.*\)</icon>.*|\1|p' "$metainfo")
[ "$stock" = "$icon" ] || fail "the metainfo's stock icon is \"$stock\", not the desktop entry's $icon"
# Software centres list the program under the metainfo's categories, menus under the desktop entry's.
while read -r category; do
    grep -q "^Categories=\(.*;\)\?$category;" "$entry" ||
        fail "the metainfo's category $category is not among the desktop entry's"
done < <(sed -n 's|.*<category>\(.*\)</category>.*|\1|p' "$metainfo")
# The first release is the newest: the package's version, on the changelog's date.
release=$(grep -m 1 -o '<release [^>]*>' "$metainfo")
[ "$release" = "<release version=\"$version\" date=\"$released\">" ] ||
    fail "the metainfo's newest release is $release, not version $version of $released, as the changelog says"
# Pedantic: software centres show what appstreamcli finds, however small. AppStream before 1.0 (Debian 12's 0.16)
# does not know the developer element, which 1.0 asks for instead of the developer_name it deprecates.
unknown_to_old='^I: org\.example\.quillmar:[0-9]+: unknown-tag developer$'
dpkg --compare-versions "$(dpkg-query -W -f='${Version}' appstream)" lt 1.0 || unknown_to_old='^$'
if ! appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    grep -E '^[EWIP]: ' "$work/appstream.log" | grep -q -v -E "$unknown_to_old"; then
    cat "$work/appstream.log" >&2
    fail "appstreamcli finds something to say about the metainfo"
fi

say "Installing, starting and removing the package in a throw-away view of this system"
# Private mounts need a mount point at the top, which a chroot may lack; the script takes its mounts down itself too.
propagation=private
unshare --mount --propagation private true 2>/dev/null || propagation=unchanged
unshare --mount --propagation "$propagation" --pid --fork --kill-child \
    bash "$(dirname "$0")/install_deb.sh" "$deb" "$work/install" ||
    fail "the package does not install, start and remove cleanly"

say "lintian's findings, of which only errors and warnings fail:"
lintian_status=0
wait "$lintian_pid" || lintian_status=$?
lintian_pid=
cat "$work/lintian.log"
[ "$lintian_status" -eq 0 ] || fail "lintian finds errors or warnings, or did not run (status $lintian_status)"

say "PASS: $(basename "$deb")"
