#!/usr/bin/env bash
# Frame rate of the windowed battle at each quality level: the same autoplay run (fixed 1/60 s
# game step, seed 1) drawn as fast as the machine allows in a 540x960 window, timed by the wall
# clock over frames FROM to TO. Needs a build (build/app/varkoth); without a display a virtual
# X server (Xvfb, Mesa's software renderer) is started.
#   scripts/fps.sh [LEVEL...]      default: Low Medium High Ultra
# FROM and TO come from the environment (default 1200 and 2400: 20 s to 40 s of the run).
# CPUS=N runs the game on the first N cores only, with that many rasteriser threads, so machines
# of different sizes can compare like with like (default: the whole machine).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${VARKOTH:-$here/build/app/varkoth}"
from="${FROM:-1200}"
to="${TO:-2400}"
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(Low Medium High Ultra)
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
pin=()
if [ -n "${CPUS:-}" ]; then
  pin=(taskset -c "0-$((CPUS - 1))")
  export LP_NUM_THREADS="$CPUS"
fi
run=("${pin[@]}" "$app" --scene TestDemo02 --autoplay --dt 0.0166667 --seed 1 --frames "$to" --fps-from "$from"
     --data-dir "$data")
for level in "${levels[@]}"; do
  rm -rf "${data:?}"/*
  if [ -z "${DISPLAY:-}" ]; then
    out="$(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" --quality "$level" 2>/dev/null)"
  else
    out="$("${run[@]}" --quality "$level" 2>/dev/null)"
  fi
  printf '%-7s %s\n' "$level" "$(grep ' fps ' <<<"$out" | tail -1)"
done
