#!/usr/bin/env bash
# Frame rate of the windowed battle at each quality level: the same autoplay run (fixed 1/60 s
# game step, seed 1) drawn as fast as the machine allows in a 540x960 window, timed by the wall
# clock over windows of frames. Needs a build (build/app/varkoth); without a display a virtual
# X server (Xvfb, Mesa's software renderer) is started.
#   scripts/fps.sh [LEVEL...]      default: Low Medium High Ultra
# WINDOWS lists the frame windows as FROM-TO (default "1200-2400 28800-30000": seconds 20 to 40
# and 480 to 500 of the run); each window is its own run up to its last frame. FROM and TO, when
# set, time that one window instead. The frames before a window are played but not drawn, but for
# the last two seconds before it (the same run, so the window shows what it would had every frame
# been drawn); a build without --draw-from draws them all.
# CPUS pins the game to cores as taskset -c names them ("12,13", "4-7"), with as many rasteriser
# threads as cores named; a plain count ("8") means the first that many cores. Default: the whole
# machine.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${VARKOTH:-$here/build/app/varkoth}"
windows=(${WINDOWS:-1200-2400 28800-30000})
if [ -n "${FROM:-}${TO:-}" ]; then windows=("${FROM:-1200}-${TO:-2400}"); fi
levels=("$@")
warmup=120   # frames drawn before a window: every shader and mesh in use is ready when it starts
draws_from=0
"$app" --help 2>/dev/null | grep -q -- --draw-from && draws_from=1
[ ${#levels[@]} -gt 0 ] || levels=(Low Medium High Ultra)
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
pin=()
if [ -n "${CPUS:-}" ]; then
  cpus="$CPUS"
  [[ "$cpus" =~ ^[0-9]+$ ]] && cpus="0-$((cpus - 1))"
  count=0
  IFS=, read -ra parts <<<"$cpus"
  for part in "${parts[@]}"; do
    if [[ "$part" =~ ^([0-9]+)-([0-9]+)$ ]]; then
      count=$((count + BASH_REMATCH[2] - BASH_REMATCH[1] + 1))
    elif [[ "$part" =~ ^[0-9]+$ ]]; then
      count=$((count + 1))
    else
      echo "CPUS: '$part' is not a core or a range of cores" >&2
      exit 2
    fi
  done
  pin=(taskset -c "$cpus")
  export LP_NUM_THREADS="$count"
fi
for level in "${levels[@]}"; do
  for window in "${windows[@]}"; do
    from="${window%-*}" to="${window#*-}"
    run=("${pin[@]}" "$app" --scene TestDemo02 --autoplay --dt 0.0166667 --seed 1 --frames "$to" --fps-from "$from"
         --data-dir "$data" --quality "$level")
    [ "$draws_from" = 1 ] && run+=(--draw-from "$((from > warmup ? from - warmup : 0))")
    rm -rf "${data:?}"/*
    if [ -z "${DISPLAY:-}" ]; then
      out="$(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" 2>/dev/null)"
    else
      out="$("${run[@]}" 2>/dev/null)"
    fi
    printf '%-7s %6s-%-6s %s\n' "$level" "$from" "$to" "$(grep ' fps ' <<<"$out" | tail -1)"
  done
done
