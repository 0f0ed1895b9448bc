#!/usr/bin/env bash
# Installs the built game into a fresh prefix, checks what went there, moves the installed tree
# elsewhere and starts the moved copy from another working folder with the source tree's content
# out of its reach (VARKOTH_NO_SOURCE_CONTENT): from the opening scene, as a player starts it, it
# must find its own content, reach the battle and play it.
# Usage: installed_run.sh CMAKE BUILD_DIR WORK_DIR
set -u
cmake="$1" build="$2" work="$3"
fail() { echo "installed run: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
"$cmake" --install "$build" --prefix "$work/prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }

cd "$work/prefix" || fail "no prefix"
for f in bin/varkoth share/applications/varkoth.desktop share/icons/hicolor/scalable/apps/varkoth.svg \
         share/varkoth/content/data/GlobalData.json share/varkoth/content/data/platform.json \
         share/varkoth/content/MechaData/EnemySpawnData.csv share/varkoth/content/texts/zh-Hans.json; do
  [ -f "$f" ] || fail "$f was not installed"
done
[ -x bin/varkoth ] || fail "bin/varkoth cannot be run"
code=$(find share/varkoth/content \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt \) | head -n 3)
[ -z "$code" ] || fail "source files were installed with the content: $code"
grep -q '^Exec=varkoth$' share/applications/varkoth.desktop || fail "the desktop entry does not start varkoth"
grep -q '^Icon=varkoth$' share/applications/varkoth.desktop || fail "the desktop entry names another icon"

mv "$work/prefix" "$work/moved"
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || fail "no working folder"
log="$work/run.log"
env -u VARKOTH_CONTENT_DIR VARKOTH_NO_SOURCE_CONTENT=1 "$work/moved/bin/varkoth" --headless --autoplay --dt 0.02 \
  --seconds 20 --seed 5 --data-dir "$work/data" > "$log" 2>&1
rc=$?
tail -n 20 "$log"
[ "$rc" -eq 0 ] || fail "the installed game exited with $rc"
grep -q "Content from $work/moved/share/varkoth/content" "$log" || fail "the installed game took its content elsewhere"
grep -q "Autoplay: tapped start" "$log" || fail "the battle never came up"
# Any file the game could not find or read is logged as an error naming it.
missing=$(grep '^\[error\]' "$log" | grep -i 'content\|file\|folder\|cannot\|missing\|no such\|not found' | head -n 3)
[ -z "$missing" ] || fail "files were missing: $missing"
echo "installed run: the moved install found its own content and played the battle"
