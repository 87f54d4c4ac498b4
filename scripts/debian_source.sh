#!/usr/bin/env bash
# Unpacks the source of a Debian source package (zlib, libpng1.6) into
# FOLDER, for the web build, which compiles it with emscripten. apt fetches
# the package with its own signed index of sources, kept in a private folder
# beside FOLDER, so the machine's apt configuration is left as it is. Does
# nothing when FOLDER already holds the source (a file named CHECK in it).
# Usage: debian_source.sh PACKAGE FOLDER CHECK
set -euo pipefail
package="$1"
folder="$(realpath -m "$2")"
check="$3"
[ -e "$folder/$check" ] && exit 0
state="$folder.apt"
rm -rf "$state" "$folder"
mkdir -p "$state/parts" "$state/lists/partial" "$state/cache" "$state/download"
# Debian's own archive: the suite of this machine's release, signed by the
# archive keys that every Debian machine holds.
. /etc/os-release
cat >"$state/parts/debian-source.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: ${VERSION_CODENAME:-bookworm}
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
touch "$state/none.list"
apt_options=(-o "Dir::Etc::SourceList=$state/none.list" -o "Dir::Etc::SourceParts=$state/parts"
  -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache"
  -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" -qq update
(cd "$state/download" && apt-get "${apt_options[@]}" -qq source --download-only "$package")
# apt checked every file against the archive's signed index; dpkg-source
# unpacks it with Debian's patches applied (the maintainer's own signature of
# the description would need the debian-keyring package, and adds nothing).
dpkg-source --no-check -x "$state/download"/*.dsc "$state/unpacked" >/dev/null
mv "$state/unpacked" "$folder"
rm -rf "$state"
