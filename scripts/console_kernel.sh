#!/usr/bin/env bash
# Fetches Debian's own kernel for the Linux console test into DIR/vmlinuz:
# the image package linux-image-amd64 depends on, downloaded with apt-get and
# unpacked with dpkg -x, never installed. Kept once fetched. Where no kernel
# can be had (no package lists, no registry) it says so and leaves DIR
# without one, skipped or failed as tests/support/needs.sh decides.
#   console_kernel.sh DIR
set -uo pipefail
source "$(dirname "$0")/../tests/support/needs.sh"
dir=$1
[ -s "$dir/vmlinuz" ] && exit 0
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package_of_kernel() {
  apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-/ { print $2; exit }'
}
package=$(package_of_kernel)
if [ -z "$package" ] && [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq >/dev/null 2>&1
  package=$(package_of_kernel)
fi
[ -n "$package" ] ||
  missing "console_kernel: no package list names linux-image-amd64; no kernel for the console test"
(cd "$work" && apt-get download -qq "$package" >/dev/null 2>&1) ||
  missing "console_kernel: cannot download $package; no kernel for the console test"
dpkg -x "$work"/*.deb "$work/unpacked"
image=$(find "$work/unpacked/boot" -name 'vmlinuz-*' -print -quit)
[ -n "$image" ] || { echo "console_kernel: $package holds no vmlinuz"; exit 1; }
cp "$image" "$dir/vmlinuz.part" && mv "$dir/vmlinuz.part" "$dir/vmlinuz"
echo "console_kernel: $package in $dir"
