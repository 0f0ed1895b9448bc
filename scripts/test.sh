#!/usr/bin/env bash
# Sets up, builds and runs every test. Rendered tests need a display: without one, a virtual
# X server (Xvfb with Mesa's software renderer) is started for the run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
"$here/scripts/setup.sh" "$build"
export ALSOFT_DRIVERS=null
cd "$build"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 600
fi
exec ctest --output-on-failure --parallel "$(nproc)" --timeout 600
