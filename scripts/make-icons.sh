#!/usr/bin/env bash
# Draws the PNG icons from packaging/icons/hearthguard.svg (needs rsvg-convert,
# Debian's librsvg2-bin). The PNGs are kept in the repository, so building
# and packaging need no SVG renderer; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" packaging/icons/hearthguard.svg -o "packaging/icons/hearthguard-$size.png"
done
# The window's own icon comes with the content.
cp packaging/icons/hearthguard-64.png assets/icon.png
