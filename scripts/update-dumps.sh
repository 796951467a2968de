#!/usr/bin/env bash
# Regenerates the kept state dumps of the shipped village (seeds 1 to 5, ten
# days each) that tests/app/KeptDumpsTest.cpp compares against. Run it after a
# change that alters the game's behaviour on purpose, and commit the result
# with that change:
#   scripts/update-dumps.sh [BINARY]   (default build/src/app/hearthguard)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/src/app/hearthguard}"
[ -x "$bin" ] || { echo "update-dumps: no game binary at $bin (build first)" >&2; exit 2; }
out=tests/app/dumps
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for seed in 1 2 3 4 5; do
  "$bin" --headless --days 10 --seed "$seed" --data-dir "$tmp/$seed" --state-out "$out/seed-$seed.json"
done
echo "update-dumps: wrote $out/seed-{1..5}.json"
