#!/usr/bin/env bash
# Sets up, builds and runs every test, then runs the whole-game tests again in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Rendered tests need a display: without one, a
# virtual X server (Xvfb with Mesa's software renderer) is started for each run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
asan="$here/build-asan"
jobs="$(nproc)"
"$here/scripts/setup.sh" "$build"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

run_ctest() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest "$@"
  else
    ctest "$@"
  fi
}

(cd "$build" && run_ctest --output-on-failure --parallel "$jobs" --timeout 600)

echo "== The whole-game tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARKOTH_SANITIZE=ON \
  -DVARKOTH_BENCH=OFF -DVARKOTH_WERROR="$werror" >/dev/null
cmake --build "$asan" --parallel "$jobs" --target whole_game_tests
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0"
(cd "$asan" && run_ctest --output-on-failure --parallel "$jobs" --timeout 900 -L whole_game)
