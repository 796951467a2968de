#!/usr/bin/env bash
# Checks a built .deb as a player's machine would meet it: its files, its
# dependencies, lintian (no error, no warning), the AppStream metainfo, and
# the installed program (version, and one day played headless with a fresh
# data directory). With HG_INSTALL_PACKAGE=1 (CI, as
# root) it also installs the package for real with apt-get and plays from
# the installed command, then removes it.
set -euo pipefail
deb="$1"
root=$(mktemp -d); trap 'rm -rf "$root"' EXIT
echo "Package: $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -x "$deb" "$root"
for f in usr/games/hearthguard usr/share/games/hearthguard/scenes/village.json \
         usr/share/applications/io.hearthguard.Hearthguard.desktop usr/share/man/man6/hearthguard.6.gz \
         usr/share/icons/hicolor/scalable/apps/io.hearthguard.Hearthguard.svg usr/share/doc/hearthguard/LICENSE \
         usr/share/doc/hearthguard/copyright usr/share/doc/hearthguard/changelog.Debian.gz; do
  [ -s "$root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$root/usr/share/applications/io.hearthguard.Hearthguard.desktop"; fi
# Lintian: errors and warnings fail the package (pedantic and information tags may stay).
tags=$(lintian --fail-on none --tag-display-limit 0 "$deb" | grep -E '^[EW]: ' || true)
if [ -n "$tags" ]; then echo "lintian:"; echo "$tags"; exit 1; fi
echo "lintian: no errors, no warnings"
metainfo="$root/usr/share/metainfo/io.hearthguard.Hearthguard.metainfo.xml"
appstreamcli validate --no-net "$metainfo"
appstream-util validate --nonet "$metainfo"
play() { # $1: the program
  local data; data=$(mktemp -d)
  (cd / && env -u HEARTHGUARD_ASSETS "$1" --version | head -n 1)
  (cd / && env -u HEARTHGUARD_ASSETS "$1" --headless --days 1 --data-dir "$data" --state-out "$data/state.json")
  grep -q '"day": 2' "$data/state.json" || { echo "$1 did not play its day"; exit 1; }
  rm -rf "$data"
}
play "$root/usr/games/hearthguard"
if [ "${HG_INSTALL_PACKAGE:-0}" = 1 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$(realpath "$deb")" >/dev/null
  play /usr/games/hearthguard
  man -w hearthguard >/dev/null 2>&1 || [ -e /usr/share/man/man6/hearthguard.6.gz ]
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq hearthguard >/dev/null
  echo "installed with apt-get, played a day, removed"
fi
echo "package checked: $deb"
