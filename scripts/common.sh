# Shared by scripts/run and scripts/test: Debian packages and the build, each step only when needed.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${QUILLMAR_BUILD_DIR:-$ROOT/build}

say() { printf '==> %s\n' "$*"; }

# Installs whichever of the named Debian packages are missing; prints nothing to do when none is.
need_packages() {
    local missing=() status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || missing+=("$package")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        say "Debian packages present: $*"
        return
    fi
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    say "Installing Debian packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# dpkg-dev: cpack's dpkg-shlibdeps works out the Debian package's dependencies.
# libgtest-dev: the rules library's tests, found when the build is configured.
BUILD_PACKAGES=(g++ make cmake qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev dpkg-dev)
# The title and the Start button carry U+26A1 and U+1F5F2.
FONT_PACKAGES=(fonts-dejavu-core fonts-symbola)
# The end-to-end tests drive the program in Xvfb and copy its log pane; the package test validates the desktop entry.
TEST_PACKAGES=(xvfb xauth xdotool xclip desktop-file-utils)

# Configures once with a preset of CMakePresets.json (default unless named, as --preset NAME), then builds what changed.
build() {
    local preset=(--preset default)
    [ "${1:-}" = --preset ] && preset=(--preset "$2") && shift 2
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        say "Configuring in $BUILD_DIR"
        (cd "$ROOT" && cmake "${preset[@]}" -B "$BUILD_DIR" "$@")
    fi
    say "Building"
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
