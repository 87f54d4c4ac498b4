#!/usr/bin/env bash
# Installs the Debian packages a mode needs, then builds through the presets of
# CMakePresets.json and either starts the editor ("run", further arguments go
# to it), builds the web page and serves it ("web", the port as its
# argument), runs every test ("test", the web page's too), runs every test built by clang++ ("clang"),
# runs the tests under the sanitizers ("sanitize"), runs clang-tidy on every
# file ("tidy") or runs each fuzz target
# for a bounded time ("fuzz", seconds per target as its argument). The build settings live in the presets only, so this script and
# an IDE or a developer calling cmake by hand cannot drift apart.
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running the editor needs.
run_packages=(
  build-essential cmake ninja-build pkg-config
  libncurses-dev     # terminal display
  libsdl2-dev        # window display
  zlib1g-dev         # gzip'd console fonts; kitty graphics images
  libpng-dev         # the converter's PNG sheets
  libsixel-dev       # sixel graphics images
  nasm               # the DOS font program the converter writes, assembled at build time
  console-setup-linux console-data  # the console fonts themselves
)
# What the web page's build needs (preset "web"): Debian's emscripten (with
# its node), and dpkg-source to unpack the zlib and libpng source packages
# for it.
web_packages=(
  cmake ninja-build
  nasm               # the DOS font program of the font formats, assembled at build time
  emscripten nodejs  # the compiler to WebAssembly; node runs its unit tests and build tools
  console-setup-linux console-data  # the console fonts the page's start-up font is made of
  dpkg-dev           # dpkg-source unpacks Debian's zlib and libpng sources (scripts/debian_source.sh)
  python3            # serves the page on 127.0.0.1
)
# What only the tests, the benchmarks and the package check need, on top.
test_packages=(
  libgtest-dev libgmock-dev  # unit and screen tests
  libbenchmark-dev           # benchmarks
  tmux                       # end-to-end tests in a terminal
  xvfb xauth                 # window tests without an offscreen SDL driver
  libx11-dev                 # the real program's window on Xvfb: the close request
  groff-base man-db          # manual page check
  dpkg-dev                   # Debian packages: dpkg-shlibdeps
  clang libclang-rt-14-dev   # the second compiler; libFuzzer and sanitizer runtimes
  clang-tidy                 # the checks of style and of likely faults
  clang-format               # the layout of every C++ source (scripts/format.sh --check)
  desktop-file-utils         # desktop entry check in the package test
  xterm kitty mlterm x11-apps xdotool  # the picture in real graphics terminals: screenshots (xwd), keys
  kbd                        # psfxtable and setfont check the PSF files the converter writes
  bdf2psf                    # console-setup's converter checks the BDF files it writes
  unifont psf-unifont        # GNU Unifont as .hex and as a console font, read side by side
  qemu-system-x86 busybox-static  # the editor on a real Linux console: Debian's kernel in QEMU
  dosbox                     # the DOS font programs the converter writes, run in a real DOS
  chromium chromium-driver python3-selenium  # the web page end to end in headless Chromium
)

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# The web build's configuration: zlib's and libpng's sources from Debian's
# source packages, then the preset "web" in build-web/.
configure_web() {
  bash scripts/debian_source.sh zlib build-web/zlib-source inflate.c
  bash scripts/debian_source.sh libpng1.6 build-web/libpng1.6-source png.c
  cmake --preset web "$@" >/dev/null
}
build_web() {
  configure_web "$@"
  cmake --build --preset web
}

mode="${1:-run}"
[ $# -gt 0 ] && shift
case "$mode" in
  run)
    # A build of its own (build-run/): the editor alone, no tests, so it never
    # changes what the test build holds.
    install_missing "${run_packages[@]}"
    cmake --preset run >/dev/null
    cmake --build --preset run
    exec ./build-run/app/znakopis "$@"
    ;;
  test)
    # Configuring the default preset every time turns the tests back on,
    # whatever was configured before; its test preset fails when no test ran.
    # The web build (one configuration, build-web/) and its tests follow.
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}"
    cmake --preset default
    cmake --build --preset default
    ctest --preset default -j "$(nproc)"
    build_web
    ctest --preset web -j "$(nproc)"
    ;;
  web)
    # The editor as a web page: built into build-web/page (plain static
    # files) and served on this machine only, at the port given (8000).
    # The page alone, as "run" builds the editor alone: its tests (and the
    # browser they need) come with "test", which configures them back on.
    install_missing "${web_packages[@]}"
    build_web -DZNAKOPIS_TESTS=OFF
    port="${1:-8000}"
    echo "The editor's page: http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/page
    ;;
  clang)
    # Every test again, compiled by clang++, which rejects code g++ lets pass,
    # under AddressSanitizer and UndefinedBehaviorSanitizer; the same build
    # holds the fuzz programs ("fuzz").
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    cmake --preset clang >/dev/null
    cmake --build --preset clang
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --preset clang -j "$(nproc)"
    ;;
  sanitize)
    # The library, editor, terminal and window tests again under
    # AddressSanitizer and UndefinedBehaviorSanitizer (random keys, the font
    # collection, the real program in tmux, the window under SDL's dummy
    # drivers and on Xvfb included); leaks of third-party libraries are
    # suppressed by scripts/sanitizer-leaks.supp (see the test preset).
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --preset sanitize -j "$(nproc)"
    ;;
  tidy)
    # clang-tidy on every file the clang build compiles, and on those only
    # the web page compiles, as emscripten compiles them; configuring is
    # enough, it needs the compile databases and the include roots only.
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}"
    cmake --preset clang >/dev/null
    configure_web
    bash scripts/tidy.sh build-clang build-web
    ;;
  fuzz)
    # The libFuzzer programs of the clang build (AddressSanitizer and
    # UndefinedBehaviorSanitizer), each run for a bounded time; a fault found
    # fails and is saved under fuzz/regression/.
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    cmake --preset clang >/dev/null
    cmake --build --preset fuzz
    bash scripts/fuzz.sh "$@"
    ;;
  *)
    echo "usage: scripts/setup.sh run [ARGS...] | web [PORT] | test | clang | sanitize | tidy | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
