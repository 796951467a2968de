#!/usr/bin/env bash
# The installed tree: `cmake --install` into a fresh prefix holds every file of
# the content, the desktop entry, icons, manual page, metainfo and licences,
# and the installed program plays a day from there, finding its content
# beside its own prefix (not in the source tree, not from the environment).
set -euo pipefail
build="$1"; assets="$2"
prefix=$(mktemp -d); trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null

missing=$(comm -23 <(cd "$assets" && find . -type f | sort) <(cd "$prefix/usr/share/hearthguard" && find . -type f | sort))
if [ -n "$missing" ]; then echo "content not installed:"; echo "$missing"; exit 1; fi
for f in bin/hearthguard share/applications/io.hearthguard.Hearthguard.desktop \
         share/metainfo/io.hearthguard.Hearthguard.metainfo.xml share/man/man6/hearthguard.6.gz \
         share/icons/hicolor/scalable/apps/io.hearthguard.Hearthguard.svg share/icons/hicolor/16x16/apps/io.hearthguard.Hearthguard.png \
         share/icons/hicolor/512x512/apps/io.hearthguard.Hearthguard.png share/doc/hearthguard/LICENSE share/doc/hearthguard/copyright share/doc/hearthguard/changelog.Debian.gz \
         share/doc/hearthguard/THIRD-PARTY-LICENSES; do
  [ -s "$prefix/usr/$f" ] || { echo "not installed: $f"; exit 1; }
done

cd /
env -u HEARTHGUARD_ASSETS "$prefix/usr/bin/hearthguard" --headless --days 1 --data-dir "$prefix/data" --state-out "$prefix/state.json"
grep -q '"day": 2' "$prefix/state.json" || { echo "the installed game did not play its day"; exit 1; }
echo "installed tree complete; the installed program played a day"
