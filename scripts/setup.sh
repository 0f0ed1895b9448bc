#!/usr/bin/env bash
# Installs the Debian packages the game needs (only the missing ones), then configures the build
# tree; the caller builds what it needs. Warnings are errors when CI=true (VARKOTH_WERROR).
# Usage: scripts/setup.sh [build-dir] [--keep-configuration]
# With --keep-configuration a tree configured before keeps its own settings (the warning flags the
# test command chose, say), so that nothing is built again for a changed flag.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
keep="${2:-}"

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libsdl2-dev libepoxy-dev libgl-dev libglm-dev libstb-dev fonts-droid-fallback fonts-dejavu-core
  libopenal-dev nlohmann-json3-dev libtweeny-dev libcli11-dev
  xvfb xauth libgl1-mesa-dri
  gnuplot-nox python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARKOTH_WERROR="$werror" >/dev/null
elif [ "$keep" = --keep-configuration ]; then
  cmake -S "$here" -B "$build" >/dev/null
else
  cmake -S "$here" -B "$build" -DVARKOTH_WERROR="$werror" >/dev/null
fi
