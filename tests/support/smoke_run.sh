#!/usr/bin/env bash
# Runs the game in a window from its default start (no --scene) as a player would, with a data
# folder made fresh, and passes only when it exits 0 having quit from the pause page.
# Usage: smoke_run.sh VARKOTH DATA_DIR consent|no-consent [more varkoth options]
set -u
app="$1" data="$2" consent="$3"
shift 3
rm -rf "$data"
mkdir -p "$data"
if [ "$consent" = consent ]; then
  printf '{"IsUserAgreed": 1}\n' > "$data/settings.json"
fi
log="$data/run.log"
"$app" --data-dir "$data" --autoplay "$@" > "$log" 2>&1
rc=$?
tail -n 40 "$log"
if [ "$rc" -ne 0 ]; then
  echo "smoke run: the game exited with $rc"
  exit 1
fi
if ! grep -q "Autoplay: tapped quit" "$log"; then
  echo "smoke run: the game ended without quitting from the pause page"
  exit 1
fi
if [ "$consent" = no-consent ] && ! grep -q "Autoplay: tapped Accept Button" "$log"; then
  echo "smoke run: the privacy terms were never accepted"
  exit 1
fi
echo "smoke run: quit from the pause page, exit 0"
