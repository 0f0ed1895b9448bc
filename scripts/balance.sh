#!/usr/bin/env bash
# Measures how hard a run is with the authored tables: SEEDS seeded headless runs of the autoplay
# pilot and SEEDS of the mecha standing still (start pressed, first card of every menu taken, never
# steered), all at a fixed 1/60 s step, each writing its own --stats-file CSV. Prints the table of
# figures and draws the runs (live enemies, level and health over time) into a PNG.
# Usage: scripts/balance.sh [SEEDS] [OUT-DIR]      (defaults: 20, build/balance)
# BALANCE_JOBS sets how many runs go at once (default 6, one core each).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seeds="${1:-20}"
out="${2:-$here/build/balance}"
jobs="${BALANCE_JOBS:-6}"
build="$here/build"

# The set-up installs what is missing (gnuplot and python3 among the packages) and builds.
if ! command -v gnuplot >/dev/null || ! command -v python3 >/dev/null || [ ! -x "$build/app/varkoth" ]; then
  "$here/scripts/setup.sh" "$build"
fi
cmake --build "$build" --parallel "$jobs" --target varkoth >/dev/null

mkdir -p "$out"
rm -rf "$out/data"   # only what earlier runs of this script left there
rm -f "$out"/auto-*.csv "$out"/still-*.csv "$out"/auto-*.log "$out"/still-*.log "$out/wall-times.txt" "$out/runs.png"
run_one() {   # MODE SEED
  local mode="$1" seed="$2" name="$1-$2" extra=()
  [ "$mode" = still ] && extra=(--stand-still)
  local started
  started=$(date +%s.%N)
  "$build/app/varkoth" --headless --scene TestDemo02 --autoplay "${extra[@]}" --dt 0.0166667 --seconds 700 \
    --seed "$seed" --data-dir "$out/data/$name" --stats-file "$out/$name.csv" --log-file "$out/$name.log" \
    >/dev/null 2>&1
  awk -v n="$name" -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%s %.1f\n", n, b - a }' >>"$out/wall-times.txt"
}
export -f run_one
export build out
started=$SECONDS
for s in $(seq 1 "$seeds"); do echo "auto $s"; echo "still $s"; done |
  xargs -P "$jobs" -n 2 bash -c 'run_one "$0" "$1"'
echo "$((2 * seeds)) runs in $((SECONDS - started)) s with $jobs at once"

python3 "$here/scripts/balance_summary.py" "$out"
gnuplot -e "out='$out'; seeds=$seeds" "$here/scripts/balance.gp"
echo "Plot: $out/runs.png"
