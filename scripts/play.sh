#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (see --help).
# Only the game and what it needs are built (not the tests or benchmarks), with the build tree's
# configuration as the test command left it, so playing after testing builds nothing again.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build" --keep-configuration
cmake --build "$here/build" --parallel "$(nproc)" --target varkoth
exec "$here/build/app/varkoth" "$@"
