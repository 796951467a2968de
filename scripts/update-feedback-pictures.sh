#!/usr/bin/env bash
# Remakes the pictures of docs/playing.md: the feedback moments and the menu,
# each at a phone's size (720x1280) and a desktop's (1280x720), from the
# scripts in docs/scripts; scripts/update-docs-pictures.sh runs it too.
#   scripts/update-feedback-pictures.sh [BINARY]   (default build/src/app/hearthguard)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/src/app/hearthguard}"
shoot() { # NAME SCRIPT [ARGS...]
  local name="$1" script="$2"; shift 2
  for size in 720x1280:phone 1280x720:desktop; do
    local dir; dir=$(mktemp -d)
    if [ "$name" = kept-saves ] || [ "$name" = restore-save ]; then
      "$bin" --headless --days 3 --bot greedy --data-dir "$dir" >/dev/null 2>&1
    fi
    xvfb-run -a -s "-screen 0 2400x2400x24" "$bin" --data-dir "$dir" --size "${size%%:*}" --frame-dt 0.1 \
      --script "docs/scripts/$script.txt" --screenshot "docs/$name-${size##*:}.png" "$@" >/dev/null 2>&1
    rm -rf "$dir"
  done
}
shoot refused-tap refused-tap
shoot goal-line goal-line
shoot bank-hold bank-hold --set PlayerData.WoodStartCount=200
shoot kept-saves kept-saves
shoot restore-save restore-save
shoot first-night first-night

