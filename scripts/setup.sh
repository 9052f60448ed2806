#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, and then starts the window
# ("run"), runs every test ("test") or installs the Debian package
# ("install"). Works as root and as a user with sudo, and is safe to run again
# and again.
#
# Only installing packages needs root: a user is asked through sudo, and only
# when something is missing. The build always belongs to the owner of the
# checkout, also when this runs as root (or through sudo).
set -euo pipefail

usage() {
  cat >&2 <<EOF
usage: $0 run [--virtual-display] | test | install
  run        build and start the window; --virtual-display starts it on a
             virtual X display when there is no real one
  test       build and run every test
  install    build the Debian package and install it
EOF
  exit 2
}
[ $# -ge 1 ] || usage
mode=$1
virtual_display=no
case "$mode" in
  run)
    [ $# -le 2 ] || usage
    if [ $# -eq 2 ]; then
      [ "$2" = --virtual-display ] || usage
      virtual_display=yes
    fi
    ;;
  test | install) [ $# -eq 1 ] || usage ;;
  *) usage ;;
esac

cd "$(dirname "$0")/.."
checkout=$(pwd -P)

# This run only builds, for a caller running as root that installs the
# packages before and, for "install", the package after.
build_only=${BMPCONV_SETUP_BUILD_ONLY:-no}

# What building and running need (libstb's stb_image_resize resamples
# bmp2hex --resize; the symbol fonts draw the symbols of metafiles' symbol
# fonts); the tests also need the sanitizer and fuzzer
# runtime, a virtual X server with keyboard and property tools for the
# end-to-end tests (and an X client library for their drag and drop), a
# compilers for the Cortex-M and AVR processors that bmp2hex's C output
# is built with, the tools that make and check the Debian package and ask
# which program a desktop opens a BMP picture with (xdg-mime, gio), setfacl
# and getfacl for the files whose access control lists a save keeps, and a
# colour font, whose glyphs hostile metafiles ask for in huge sizes.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libpng-dev libjpeg62-turbo-dev
  libgif-dev libwebp-dev libstb-dev fonts-liberation2 fonts-symbola fonts-opensymbol)
case "$mode" in
  run) [ "$virtual_display" = no ] || packages+=(xvfb xauth) ;;
  test)
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
      xvfb xauth xdotool x11-apps x11-utils gcc-arm-none-eabi gcc-avr avr-libc binutils-avr
      dpkg-dev file lintian
      desktop-file-utils appstream acl fonts-noto-color-emoji python3-xlib libglib2.0-bin xdg-utils)
    ;;
  install) packages+=(dpkg-dev file) ;;
esac

# Runs a command as root: directly when this is root, through sudo otherwise.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "This needs root, and sudo is not installed: run it as root, or install sudo." >&2
    exit 1
  fi
}

install_missing() {
  local missing=() package
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# The build folders of the presets that exist in this checkout.
build_dirs() {
  local cache
  for cache in build*/CMakeCache.txt; do
    [ -e "$cache" ] && dirname "$cache"
  done
  return 0
}

# A checkout that was moved or copied keeps build folders configured for its
# old place, which CMake refuses to use: those are started afresh.
forget_moved_builds() {
  local dir configured
  for dir in $(build_dirs); do
    configured=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$dir/CMakeCache.txt")
    if [ "$(realpath -m "$configured")" != "$checkout/$dir" ]; then
      echo "$dir/ was configured in $configured: building it afresh here."
      rm -rf "$dir"
    fi
  done
}

package_file() {
  local version architecture
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
  architecture=$(dpkg --print-architecture)
  echo "$checkout/build/package/bmp-converter_${version}_${architecture}.deb"
}

install_package() {
  local deb
  deb=$(package_file)
  # --reinstall so that a rebuilt package of the same version replaces the old.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall "$deb"
  echo "Installed $(basename "$deb"): bmpconverter (also in the desktop's menu as"
  echo "Vemro-Bitmap Converter) and bmp2hex in /usr/bin. To remove: apt-get remove bmp-converter"
}

if [ "$build_only" = no ]; then
  install_missing
  owner=$(stat -c %U .)
  if [ "$(id -u)" -eq 0 ] && [ "$owner" != root ]; then
    # Root (perhaps through sudo) in a user's checkout: the user builds, so
    # the build stays theirs; build folders an earlier run as root left
    # behind are handed back first.
    for dir in $(build_dirs); do chown -R "$owner:" "$dir"; done
    if [ "$mode" != install ]; then
      exec runuser -u "$owner" -- env BMPCONV_SETUP_BUILD_ONLY=yes "$0" "$@"
    fi
    runuser -u "$owner" -- env BMPCONV_SETUP_BUILD_ONLY=yes "$0" "$@"
    install_package
    exit 0
  fi
fi

for dir in $(build_dirs); do
  if [ ! -w "$dir" ]; then
    echo "$dir/ belongs to $(stat -c %U "$dir"), left by an earlier run as root. Hand it back with" >&2
    echo "  sudo chown -R $(id -un): $checkout/$dir" >&2
    echo "or run this once through sudo, which does the same." >&2
    exit 1
  fi
done
forget_moved_builds

jobs=$(nproc)

if [ "$mode" = run ]; then
  cmake --preset release -DBMPCONV_BUILD_TESTS=OFF -DBMPCONV_BUILD_BENCH=OFF >/dev/null
  cmake --build --preset release --target bmpconverter bmp2hex -j "$jobs"
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/bmpconverter
  fi
  if [ "$virtual_display" = yes ]; then
    echo "Starting bmpconverter on a virtual X display (Xvfb), where nobody sees it. Stop it with Ctrl+C."
    exec xvfb-run --auto-servernum build/bin/bmpconverter
  fi
  cat <<EOF
There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the
window cannot be shown. The same conversion from the shell is ready:
  $checkout/build/bin/bmp2hex --help
To start the window anyway, on a virtual X display nobody sees:
  $0 run --virtual-display
EOF
  exit 0
fi

if [ "$mode" = install ]; then
  cmake --preset release -DBMPCONV_BUILD_TESTS=OFF -DBMPCONV_BUILD_BENCH=OFF >/dev/null
  cmake --build --preset release -j "$jobs"
  cpack --config build/CPackConfig.cmake -B build/package >/dev/null
  echo "Made $(package_file)"
  [ "$build_only" = yes ] || install_package
  exit 0
fi

# Qt keeps its runtime folder where XDG_RUNTIME_DIR points, or else makes one
# in the temporary folder; the programs that the builds and the tests start get
# one of their own, removed at the end.
XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/bmpconv-runtime.XXXXXX")
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

# Runs a test preset with a temporary folder of its own, and fails when a test
# left anything in it. X servers keep their display locks in /tmp whatever the
# temporary folder: a lock left by a server that is gone counts as left too.
x_locks() { find /tmp -maxdepth 1 -name '.X*-lock' | sort; }
run_tests() {
  local preset=$1 scratch locks status=0 left lock
  shift  # the rest: a command to run ctest under, if any
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/bmpconv-tests.XXXXXX")
  # Run as root, some tests act as an unprivileged user, who must pass through
  # (not list) this folder to reach their scratch folders.
  chmod o+x "$scratch"
  locks=$(x_locks)
  TMPDIR=$scratch "$@" ctest --preset "$preset" -j "$jobs" || status=$?
  left=$(find "$scratch" -mindepth 1 -maxdepth 1 -printf '  (temporary folder)/%P\n')
  chmod -R u+rwX "$scratch" && rm -rf "$scratch"
  for lock in $(comm -13 <(echo "$locks") <(x_locks)); do
    [ -d "/proc/$(tr -d ' ' <"$lock")" ] || left+=$'\n'"  $lock"
  done
  [ "$status" -eq 0 ] || exit "$status"
  if [ -n "$left" ]; then
    printf 'The %s tests left these behind:\n%s\n' "$preset" "$left" >&2
    exit 1
  fi
}

# Every C++ file keeps the project's format (.clang-format).
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) | sort | xargs clang-format --dry-run --Werror

cmake --preset release -DBMPCONV_BUILD_TESTS=ON -DBMPCONV_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j "$jobs"
run_tests release

# The tests of the core and of output files under ThreadSanitizer, since output
# files are written by a background thread. Clang 14's runtime cannot place its
# shadow memory when the kernel randomises mmap addresses with more than 28
# bits ("FATAL:
# ThreadSanitizer: unexpected memory mapping"), as newer kernels may, and only
# root can read how many bits this one uses. So the tests run without address
# randomisation (setarch -R, inherited by child processes) wherever the system
# allows a process to turn it off, which containers may forbid.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
if setarch "$(uname -m)" -R true 2>/dev/null; then
  run_tests tsan setarch "$(uname -m)" -R
else
  run_tests tsan
fi

# The same suite once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# together with bounded runs of the fuzz targets.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
run_tests sanitize
echo "All tests passed."
