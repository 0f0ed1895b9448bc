#!/usr/bin/env bash
# Sets up, builds and runs every test, then runs the whole-game tests again in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/, made while the first suite runs).
# Rendered tests need a display: without one, a virtual X server (Xvfb with Mesa's software
# renderer) is started for each run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
asan="$here/build-asan"
jobs="$(nproc)"
"$here/scripts/setup.sh" "$build"
cmake --build "$build" --parallel "$jobs"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

run_ctest() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest "$@"
  else
    ctest "$@"
  fi
}

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARKOTH_SANITIZE=ON \
  -DVARKOTH_BENCH=OFF -DVARKOTH_WERROR="$werror" >/dev/null
nice -n 10 cmake --build "$asan" --parallel "$jobs" --target whole_game_tests > "$asan/build.log" 2>&1 &
asan_build=$!

suite=0
(cd "$build" && run_ctest --output-on-failure --parallel "$jobs" --timeout 600) || suite=$?

echo "== The whole-game tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
if ! wait "$asan_build"; then
  tail -n 60 "$asan/build.log"
  echo "The sanitizer build failed (whole log: $asan/build.log)"
  exit 1
fi
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp"
# Leaks are looked for everywhere but in the test program's own windowed tests: there they could be
# looked for only once the window has closed and the system has unloaded the display's GL driver,
# whose leftovers then read as leaks in no known library. The app looks before its window closes.
windowed='WindowShapes|InAWindow'
(cd "$asan" && ASAN_OPTIONS="detect_leaks=0" run_ctest --output-on-failure --parallel "$jobs" --timeout 900 \
  -L whole_game -R "$windowed")
(cd "$asan" && ASAN_OPTIONS="detect_leaks=1" run_ctest --output-on-failure --parallel "$jobs" --timeout 900 \
  -L whole_game -E "$windowed")
exit "$suite"
