#!/usr/bin/env bash
# Builds the Debian package from the build tree into a temporary folder and checks what a user would install:
# its name and fields, exactly its files, dependencies that name every library the program loads, the desktop
# entry, the documents and the metainfo, what lintian and appstreamcli make of it, and that it installs, starts and
# removes cleanly on this system.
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
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 &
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

say "Checking the files: the program, its desktop entry, documents and metainfo, nothing else"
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
grep -qx 'Icon=applications-utilities' "$entry" || fail "the desktop entry does not name Icon=applications-utilities"
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$work/root/usr/bin/$command" ] ||
    fail "the desktop entry runs $command, which the package does not put in usr/bin"

say "Checking the changelog, the manual page and the metainfo"
gunzip -c "$work/root/usr/share/doc/quillmar/changelog.gz" >"$work/changelog"
newest=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$newest" = "$version" ] || fail "the changelog's newest entry is $newest, not the package's $version"
manual=$work/root/usr/share/man/man1/quillmar.1.gz
zgrep -qF "$repository_url" "$manual" || fail "the manual page does not name $repository_url for reporting problems"
metainfo=$work/root/usr/share/metainfo/org.example.quillmar.metainfo.xml
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
[ "$homepage" = "$repository_url" ] || fail "the metainfo's homepage is \"$homepage\", not $repository_url"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$work/root/usr/share/applications/$launchable" ] ||
    fail "the metainfo launches \"$launchable\", a desktop entry the package does not hold"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"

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
