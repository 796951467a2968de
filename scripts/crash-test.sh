#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments while it saves many
# times a second, N times, and checks every next start: the save is the last
# one the killed game reported as written or a newer one (never older: an
# idle village only gains days, wood and money), it reads without any
# warning, and the store opens without mending anything.
#   scripts/crash-test.sh BINARY N [DATA_DIR]
set -euo pipefail
bin="$1"
kills="${2:-100}"
own_data=0
if [[ -n "${3:-}" ]]; then data="$3"; else data=$(mktemp -d -t hg-crash-XXXXXX); own_data=1; fi
mkdir -p "$data"
log="$data/run.log"
check="$data/check.log"

# Game time runs about 1000 times faster than the wall clock here, and every
# wallet change saves: a few hundred commits a second.
run_args=(--headless --days 100000000 --frame-dt 0.05 --set Game.dailyTime=5
          --set PlayerDataManager.minimalSecondsToSave=0 --data-dir "$data" --state-out /dev/null)

field() { # $1 name, $2 compact save text
  local v
  v=$(sed -nE "s/.*\"$1\":(-?[0-9]+).*/\1/p" <<<"$2")
  echo "${v:-0}"
}

lost=0 unreadable=0 warned=0 after_log=0 saves=0
for ((i = 1; i <= kills; i++)); do
  "$bin" "${run_args[@]}" -v >"$log" 2>&1 &
  pid=$!
  # 0.25 s to 0.9 s: past the start (content, scene, navigation) into saving.
  sleep "0.$(printf '%02d' $((25 + RANDOM % 66)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  last=$(grep -a "Progress saved: " "$log" | tail -n 1 || true)
  saves=$((saves + $(grep -ac "Progress saved: " "$log" || true)))
  text=$("$bin" --print-save --data-dir "$data" 2>/dev/null || true)
  if [[ -n "$last" ]]; then
    newer=0
    for f in day:CurrentDay money:Money wood:Wood; do
      want=$(sed -nE "s/.*${f%%:*} (-?[0-9]+).*/\1/p" <<<"$last")
      got=$(field "${f##*:}" "$text")
      if ((got < want)); then
        echo "kill $i: the save holds ${f%%:*} $got, but the killed game had written $want" >&2
        lost=$((lost + 1))
        newer=0
        break
      fi
      ((got > want)) && newer=1
    done
    after_log=$((after_log + newer))
  fi
  # The killed game's own start was a next start too.
  if grep -aq "\[warning\]" "$log"; then
    echo "kill $i: the start before it warned:" >&2
    grep -a "\[warning\]" "$log" >&2
    warned=$((warned + 1))
  fi
  # The next start: it must read the save and open the store without a warning.
  if ! "$bin" --headless --seconds 0 --data-dir "$data" --state-out /dev/null >"$check" 2>&1; then
    echo "kill $i: the next start failed:" >&2
    cat "$check" >&2
    unreadable=$((unreadable + 1))
  elif grep -aq "\[warning\]" "$check"; then
    echo "kill $i: the next start warned:" >&2
    cat "$check" >&2
    grep -aq "could not be read" "$check" && unreadable=$((unreadable + 1))
    warned=$((warned + 1))
  fi
done
echo "crash test: $kills kills during $saves reported saves ($after_log kills left a newer save than the last reported)," \
     "$unreadable unreadable, $lost lost, $warned starts with a warning"
if ((lost == 0 && unreadable == 0 && warned == 0)); then
  ((own_data)) && rm -rf "$data"
  exit 0
fi
echo "the store and the logs are in $data" >&2
exit 1
