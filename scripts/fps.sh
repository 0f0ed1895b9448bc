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
# AGAINST names a second build to time at the same moment on the same cores, each game with half
# the rasteriser threads: the two share the host's noise, so their ratio holds to a percent or two
# where two runs on different cores can differ by a tenth (the figures themselves are not the
# ones of a game alone on those cores). Each line then shows this build's figure, then the other's.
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
data="$(mktemp -d)" other="$(mktemp -d)"
trap 'rm -rf "$data" "$other"' EXIT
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
  if [ -n "${AGAINST:-}" ]; then export LP_NUM_THREADS="$(( count > 1 ? count / 2 : 1 ))"; fi
fi
# One timed run: the game given first, then its data folder, then the rest of its command line;
# prints its fps line (nothing when the game printed none).
time_run() {
  local game="$1" dir="$2"
  shift 2
  rm -rf "${dir:?}"/*
  local cmd=("${pin[@]}" "$game" "$@" --data-dir "$dir")
  # Without a display, or with two games at once (on one display the one without the focus would
  # pause its battle), each game gets a virtual display of its own.
  if [ -z "${DISPLAY:-}" ] || [ -n "${AGAINST:-}" ]; then
    "$here/tests/support/own_display.sh" "${cmd[@]}" 2>/dev/null | grep ' fps ' | tail -1 || true
  else
    "${cmd[@]}" 2>/dev/null | grep ' fps ' | tail -1 || true
  fi
}
for level in "${levels[@]}"; do
  for window in "${windows[@]}"; do
    from="${window%-*}" to="${window#*-}"
    run=(--scene TestDemo02 --autoplay --dt 0.0166667 --seed 1 --frames "$to" --fps-from "$from" --quality "$level")
    [ "$draws_from" = 1 ] && run+=(--draw-from "$((from > warmup ? from - warmup : 0))")
    if [ -n "${AGAINST:-}" ]; then
      time_run "$AGAINST" "$other" "${run[@]}" >"$other.out" &
      out="$(time_run "$app" "$data" "${run[@]}")"
      wait
      printf '%-7s %6s-%-6s %s | against: %s\n' "$level" "$from" "$to" "$out" "$(cat "$other.out")"
      rm -f "$other.out"
    else
      printf '%-7s %6s-%-6s %s\n' "$level" "$from" "$to" "$(time_run "$app" "$data" "${run[@]}")"
    fi
  done
done
