#!/usr/bin/env bash
# Makes every picture in docs/ (and the night's sound beside them) with the
# program itself, in a real window on a virtual display. Run it on purpose
# when the look changes, and commit the pictures with that change:
#   scripts/update-docs-pictures.sh [BINARY]   (default build/src/app/hearthguard)
# Needs xvfb-run and sox; the balance report's picture also needs chromium
# (without it that one picture is left as it is, and the script says so).
# Every run starts from a village the greedy bot built headless (seed 1), so
# the pictures are the same from one run to the next but for the animation.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/src/app/hearthguard}"
[ -x "$bin" ] || { echo "update-docs-pictures: no game binary at $bin (build first)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "update-docs-pictures: xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }
command -v sox >/dev/null || { echo "update-docs-pictures: sox is missing (Debian package sox)" >&2; exit 2; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
out=docs

# A window large enough for the largest size below.
window() { xvfb-run -a -s "-screen 0 2400x3200x24" "$bin" "$@" --state-out /dev/null >"$tmp/last.log" 2>&1 ||
  { cat "$tmp/last.log" >&2; echo "update-docs-pictures: the run failed: $*" >&2; exit 1; }; }
# A fresh copy of the built village for one run.
village() { rm -rf "$tmp/run"; cp -r "$tmp/village" "$tmp/run"; echo "$tmp/run"; }
density=()
if "$bin" --help | grep -q -- '--density'; then density=(yes); fi
at() { # SIZE DENSITY: the options for a phone's screen
  if [ ${#density[@]} -gt 0 ]; then echo "--size $1 --density $2"; else echo "--size $1"; fi
}

# Six days of the greedy bot: every building built, at level 4 to 5.
"$bin" --headless --bot greedy --days 6 --seed 1 --data-dir "$tmp/village" --state-out /dev/null

printf 'wait 1\n' >"$tmp/day.txt"
# Dusk at 12 s (hurried through four times over), then the night's first fights.
printf 'timescale 4\nwait 4.5\ntimescale 1\nexpect phase == "night"\nwait 3\n' >"$tmp/night.txt"

# The README's three.
window --script "$tmp/day.txt" --size 1280x720 --screenshot "$out/village-day.png" --data-dir "$(village)"
window --script "$tmp/night.txt" --set Game.dailyTime=12 --size 1280x720 --screenshot "$out/village-night.png" \
  --data-dir "$(village)"
# shellcheck disable=SC2046
window --script "$tmp/day.txt" $(at 720x1280 2) --screenshot "$out/village-portrait.png" --data-dir "$(village)"

# Every shape of screen, from a tall phone held upright to a wide one held
# sideways, each at its density.
for shape in 720x1280:2 1080x2400:2.75 1440x3200:3.5 1280x720:2 2400x1080:2.75 1600x2560:2; do
  size="${shape%%:*}" dens="${shape##*:}"
  # shellcheck disable=SC2046
  window --script "$tmp/day.txt" $(at "$size" "$dens") --screenshot "$out/screen-$size.png" --data-dir "$(village)"
done

# The menu and the settings on a phone and a desktop.
for page in menu settings; do
  # shellcheck disable=SC2046
  window --script docs/scripts/$page.txt $(at 720x1280 2) --screenshot "$out/$page-phone.png" --data-dir "$(village)"
  window --script docs/scripts/$page.txt --size 1280x720 --screenshot "$out/$page-desktop.png" --data-dir "$(village)"
done

# The feedback moments (refused taps, the goal line, the bank held, kept
# saves, the first night) on a phone and a desktop, each from its own start.
scripts/update-feedback-pictures.sh "$bin"

# One night of the built village as heard, and its spectrogram.
"$bin" --headless --set Game.dailyTime=12 --seconds 25.5 --data-dir "$(village)" --audio-out "$tmp/full.wav" \
  --state-out /dev/null
sox "$tmp/full.wav" -r 22050 -c 1 "$out/night.wav" trim 10
sox "$out/night.wav" -n spectrogram -o "$out/night-spectrogram.png"

# The balance report of five seeds, as a browser shows it.
if command -v chromium >/dev/null; then
  "$bin" --headless --bot greedy --days 30 --seeds 1-5 --report "$tmp/report" >/dev/null
  chromium --headless --no-sandbox --screenshot="$out/balance-report.png" --window-size=1280,900 \
    "file://$tmp/report/report.html" 2>/dev/null
else
  echo "update-docs-pictures: chromium is missing (Debian package chromium); docs/balance-report.png is left as it was"
fi
echo "update-docs-pictures: wrote the pictures in $out/"
