#!/usr/bin/env bash
# Builds the Debian package from the build tree into a temporary folder and checks what a user would install:
# its name and fields, exactly its files, dependencies that name every library the program loads, and the
# desktop entry. Usage: check_deb.sh BUILD_DIR VERSION
set -euo pipefail

build_dir=$1
version=$2

say() { printf '==> %s\n' "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

say "Building the package with cpack into $work/out"
if ! (cd "$build_dir" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack failed"
fi
arch=$(dpkg --print-architecture)
deb=$work/out/quillmar_${version}_${arch}.deb
[ -f "$deb" ] || fail "no quillmar_${version}_${arch}.deb; cpack made: $(cd "$work/out" && ls -- *.deb)"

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

say "Checking the files: the program and its desktop entry, nothing else"
dpkg -x "$deb" "$work/root"
actual=$(cd "$work/root" && find . -mindepth 1 -printf '%y %m %P\n' | sort -k3)
expected='d 755 usr
d 755 usr/bin
f 755 usr/bin/quillmar
d 755 usr/share
d 755 usr/share/applications
f 644 usr/share/applications/quillmar.desktop'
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
for name in libqt6core6 libqt6gui6 libqt6widgets6; do
    [ -n "${depends[$name]:-}" ] || fail "Depends does not name $name"
done

say "Validating the desktop entry"
entry=$work/root/usr/share/applications/quillmar.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects quillmar.desktop"
grep -qx 'Icon=applications-utilities' "$entry" || fail "the desktop entry does not name Icon=applications-utilities"
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$work/root/usr/bin/$command" ] ||
    fail "the desktop entry runs $command, which the package does not put in usr/bin"

say "PASS: $(basename "$deb")"
