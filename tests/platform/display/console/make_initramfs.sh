#!/usr/bin/env bash
# Builds the test machine's initramfs (a gzip'd newc cpio): busybox, the
# editor with the libraries ldd lists, kbd's setfont, the terminfo entry of
# "linux", glibc's C.UTF-8 locale (the editor writes UTF-8), the console fonts the editor's start-up font is built from, and the
# given files in /work.
#   make_initramfs.sh OUTPUT EDITOR INIT FILE...
set -euo pipefail
output=$1 editor=$2 init=$3
shift 3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# A program and every library it loads, at the same paths as here.
copy_program() {
  local program=$1 target=$2 library
  install -D -m 755 "$program" "$root/$target"
  for library in $(ldd "$program" | grep -o '/[^ ]*'); do
    [ -e "$root$library" ] || install -D -m 755 "$library" "$root$library"
  done
}

mkdir -p "$root"/{bin,dev,proc,sys,tmp,work}
install -m 755 "$(command -v busybox)" "$root/bin/busybox"
ln -s busybox "$root/bin/sh"
install -m 755 "$init" "$root/init"
copy_program "$editor" bin/znakopis
copy_program "$(command -v setfont)" bin/setfont
terminfo=$(find /lib/terminfo /usr/share/terminfo -path '*/l/linux' -print -quit 2>/dev/null)
[ -n "$terminfo" ] || { echo "no terminfo entry for linux" >&2; exit 1; }
install -D -m 644 "$terminfo" "$root/usr/share/terminfo/l/linux"
mkdir -p "$root/usr/lib/locale"
cp -r /usr/lib/locale/C.utf8 "$root/usr/lib/locale/"
for font in /usr/share/consolefonts/{Lat2-VGA16,Uni2-VGA16,Uni1-VGA16,Lat15-VGA16,default8x16}.*; do
  [ -e "$font" ] && install -D -m 644 "$font" "$root$font"
done
for file in "$@"; do
  install -m 644 "$file" "$root/work/"
done
(cd "$root" && find . | busybox cpio -o -H newc 2>/dev/null) | gzip -1 >"$output"
