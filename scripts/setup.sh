#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds, and then either starts
# the program ("run") or runs every test ("test"). Safe to run again and again.
set -euo pipefail

usage() {
  echo "usage: $0 run|test" >&2
  exit 2
}
[ $# -eq 1 ] || usage
mode=$1
case "$mode" in run|test) ;; *) usage ;; esac

cd "$(dirname "$0")/.."

# What building and running need; the tests also need the sanitizer and fuzzer
# runtime, a virtual X server and a keyboard driver for the end-to-end test.
packages=(g++ cmake ninja-build qt6-base-dev libgl-dev libpng-dev libjpeg62-turbo-dev fonts-liberation2)
if [ "$mode" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang clang-format libclang-rt-14-dev xvfb xauth xdotool x11-apps)
else
  packages+=(xvfb xauth)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)

if [ "$mode" = run ]; then
  cmake --preset release -DBMPCONV_BUILD_TESTS=OFF -DBMPCONV_BUILD_BENCH=OFF >/dev/null
  cmake --build --preset release --target bmpconverter bmp2hex -j "$jobs"
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/bmpconverter
  fi
  echo "No display found: starting bmpconverter on a virtual X display (Xvfb). Stop it with Ctrl+C."
  exec xvfb-run --auto-servernum build/bin/bmpconverter
fi

# Every C++ file keeps the project's format (.clang-format).
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) | sort | xargs clang-format --dry-run --Werror

cmake --preset release -DBMPCONV_BUILD_TESTS=ON -DBMPCONV_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

# The same suite once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# together with a bounded run of the decoder's fuzz target.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"
echo "All tests passed."
