#!/usr/bin/env bash
# No code outside engine/ includes a platform library's headers (SDL2, epoxy/OpenGL, OpenAL,
# Bullet): those are private to the engine modules that use them. SDL2's and Bullet's headers
# are out of reach of other code's include paths anyway; epoxy's and OpenAL's sit in the system's
# include folder, so this check is what keeps them in. bench/ is left out: a benchmark may
# measure a library alone as the reference for the engine's figures (bench_physics on Bullet).
# Usage: no_platform_headers.sh SOURCE_DIR
set -u
cd "$1" || exit 1
found=$(grep -rnE '^\s*#\s*include\s*[<"](SDL[^>"]*|epoxy/[^>"]*|GL/[^>"]*|AL/[^>"]*|bt[A-Z][^>"]*|Bullet[A-Za-z]*/[^>"]*|LinearMath/[^>"]*)[>"]' \
  --include='*.h' --include='*.hpp' --include='*.cpp' game content app tests)
if [ -n "$found" ]; then
  echo "Platform headers included outside engine/ (use or add engine API instead):"
  echo "$found"
  exit 1
fi
echo "no platform headers outside engine/"
