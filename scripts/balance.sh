#!/usr/bin/env bash
# Measures how hard a run is with the authored tables and records: seeded headless runs of the
# autoplay pilot and of the mecha standing still (start pressed, never steered; it takes no orbs,
# so it never levels up and never sees a card menu), all at a fixed 1/60 s step, each in its own
# data folder and writing its own --stats-file CSV. A saved-upgrade profile is the settings file
# that buying the first none/one/three/six steps of every permanent-upgrade track leaves, written
# into each run's data folder before the start (scripts/balance_profile.py).
# Prints the table of figures and draws the runs (live enemies, level and health over time).
#
# Usage: scripts/balance.sh [SEEDS] [OUT-DIR]      (defaults: 20, build/balance)
#   PROFILE=all (default)   the set the figures need: no upgrades, autoplay and standing still on
#                           SEEDS seeds; one and three steps, autoplay on SEEDS seeds; all six
#                           steps, standing still on the first half of the seeds
#   PROFILE=none|one|three|six   that profile alone, autoplay and standing still on SEEDS seeds
#   BALANCE_JOBS             how many runs go at once (default 6, one core each)
# Runs go to OUT-DIR/PROFILE/{auto,still}-SEED.csv; the plot to OUT-DIR/runs.png.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seeds="${1:-20}"
out="${2:-$here/build/balance}"
jobs="${BALANCE_JOBS:-6}"
profile="${PROFILE:-all}"
build="$here/build"

case "$profile" in
  all | none | one | three | six) ;;
  *) echo "PROFILE must be all, none, one, three or six, not '$profile'" >&2; exit 2 ;;
esac

# The set-up installs what is missing (gnuplot and python3 among the packages) and builds.
if ! command -v gnuplot >/dev/null || ! command -v python3 >/dev/null || [ ! -x "$build/app/varkoth" ]; then
  "$here/scripts/setup.sh" "$build"
fi
cmake --build "$build" --parallel "$jobs" --target varkoth >/dev/null

runs() {   # the "PROFILE MODE SEED" lines to play
  local half=$(((seeds + 1) / 2)) s
  if [ "$profile" = all ]; then
    for s in $(seq 1 "$seeds"); do echo "none auto $s"; echo "none still $s"; echo "one auto $s"; echo "three auto $s"; done
    for s in $(seq 1 "$half"); do echo "six still $s"; done
  else
    for s in $(seq 1 "$seeds"); do echo "$profile auto $s"; echo "$profile still $s"; done
  fi
}

mkdir -p "$out"
# Only what earlier runs of this script left there.
rm -rf "$out/data" "$out/none" "$out/one" "$out/three" "$out/six"
rm -f "$out"/auto-*.csv "$out"/still-*.csv "$out"/auto-*.log "$out"/still-*.log "$out/wall-times.txt" "$out/runs.png"
run_one() {   # PROFILE MODE SEED
  local profile="$1" mode="$2" seed="$3" name="$2-$3" extra=()
  [ "$mode" = still ] && extra=(--stand-still)
  local data="$out/data/$profile/$name" started
  mkdir -p "$data" "$out/$profile"
  python3 "$here/scripts/balance_profile.py" "$profile" "$data/settings.json"
  started=$(date +%s.%N)
  "$build/app/varkoth" --headless --scene TestDemo02 --autoplay "${extra[@]}" --dt 0.0166667 --seconds 700 \
    --seed "$seed" --data-dir "$data" --stats-file "$out/$profile/$name.csv" --log-file "$out/$profile/$name.log" \
    >/dev/null 2>&1
  awk -v n="$profile/$name" -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%s %.1f\n", n, b - a }' >>"$out/wall-times.txt"
}
export -f run_one
export build out here
started=$SECONDS
count=$(runs | wc -l)
runs | xargs -P "$jobs" -n 3 bash -c 'run_one "$0" "$1" "$2"'
echo "$count runs in $((SECONDS - started)) s with $jobs at once"

python3 "$here/scripts/balance_summary.py" "$out" "$here/content/MechaData/PermanentUpgradeDescription.csv"
gnuplot -e "out='$out'; seeds=$seeds" "$here/scripts/balance.gp" 2>/dev/null
echo "Plot: $out/runs.png"
