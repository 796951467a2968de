#!/usr/bin/env bash
# What the window costs a phone-sized machine: the game played live (no
# script) at 720x1280 under Xvfb, pinned to two cores with llvmpipe on two
# threads, and the CPU it uses read from /proc/PID/stat over SECONDS:
# while playing, then paused in the menu (Esc, after a second to settle).
# Usage: bench/window/window-cpu.sh BINARY [SECONDS] [EXTRA OPTIONS...]
# Needs xvfb-run and xdotool (Debian packages xvfb, xdotool).
set -euo pipefail
bin="$1"; seconds="${2:-10}"; shift $(( $# >= 2 ? 2 : 1 ))
data="$(mktemp -d)"; trap 'rm -rf "$data"' EXIT
tck=$(getconf CLK_TCK)
# A village past its tutorial, as a player's would be.
"$bin" --headless --set Game.dailyTime=1 --seconds 20 --data-dir "$data" --state-out /dev/null
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure() { # $1 pid, $2 label
  local a b; a=$(cpu "$1"); sleep "$seconds"; b=$(cpu "$1")
  awk -v a="$a" -v b="$b" -v t="$tck" -v s="$seconds" -v l="$2" 'BEGIN { printf "%-28s %5.1f %% of a core\n", l, 100 * (b - a) / t / s }'
}
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 800x1400x24" bash -c '
  taskset -c 0,1 "$0" --size 720x1280 --data-dir "$1" --frame-stats "$1/frames.csv" "${@:2}" &
  pid=$!
  sleep 4
  echo "$pid" > "$1/pid"
  wait "$pid"' "$bin" "$data" "$@" &
runner=$!
while [ ! -s "$data/pid" ]; do sleep 0.2; done
pid=$(cat "$data/pid")
export DISPLAY=$(tr '\0' '\n' < "/proc/$pid/environ" | sed -n 's/^DISPLAY=//p')
export XAUTHORITY=$(tr '\0' '\n' < "/proc/$pid/environ" | sed -n 's/^XAUTHORITY=//p')
measure "$pid" "playing"
win=$(xdotool search --pid "$pid" | head -1)
xdotool key --window "$win" Escape
sleep 1
measure "$pid" "paused in the menu"
xdotool windowunmap "$win" || true
sleep 1
measure "$pid" "hidden (unmapped)"
kill "$pid"; wait "$runner" 2>/dev/null || true
[ -n "${FRAMES_OUT:-}" ] && cp "$data/frames.csv" "$FRAMES_OUT"
