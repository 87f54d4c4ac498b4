#!/usr/bin/env bash
# Installs the Debian packages the build needs, builds, and then either starts
# the editor ("run", further arguments go to it) or runs all tests ("test").
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config libncurses-dev libsdl2-dev zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb xauth console-setup-linux console-data)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

mode="${1:-run}"
[ $# -gt 0 ] && shift
case "$mode" in
  run)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZNAKOPIS_TESTS=OFF -DZNAKOPIS_BENCH=OFF >/dev/null
    cmake --build build --target znakopis
    exec ./build/app/znakopis "$@"
    ;;
  test)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
  sanitize)
    # The library and editor tests again under AddressSanitizer and
    # UndefinedBehaviorSanitizer (random keys and the font collection included).
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --preset sanitize -j "$(nproc)"
    ;;
  *)
    echo "usage: scripts/setup.sh run [ARGS...] | test | sanitize" >&2
    exit 2
    ;;
esac
