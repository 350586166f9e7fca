#!/usr/bin/env bash
# Makes the README's pictures: builds the 32-bit program, runs the picture
# tests (tests/e2e/shot_*_test.cpp, ctest -R shot_) on a private X server in
# fresh desktop prefixes (shot_english_* in desktop-en_US), into
# <build>/screenshots/; then runs the main window's and the flash window's
# picture tests once more in desktop-en_US, whose display language gives the
# English face, into <build>/screenshots-en_US/. It copies the chosen
# pictures, stripped and recompressed, into docs/images/ (the English
# face's as en-*.png). A picture that no test took (yet) is reported and
# skipped; the others are copied.
#   scripts/readme-screenshots.sh [BUILD_DIR]   (default build/i686, built
#   by scripts/build.sh; a given build tree of the i686 preset is only rebuilt)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/i686}" 2>/dev/null && pwd || echo "${1:-$root/build/i686}")
images=$root/docs/images

# docs/images/NAME.png from the first picture matching PATTERN in the
# ctest run's folder (home) or in the English face's run (en_US). The
# English system's pictures (english-*.png, the Chinese face on code page
# 1252) stay as they are: a fresh English prefix shows the English face.
pictures=(
  "main-window     home  main-window.png"
  "io-word-read    home  io-word-read.png"
  "identity-dialog home  identity-dialog.png"
  "flash-dialog    home  flash-dialog.png flash*.png"
  "help-dialog     home  help-dialog.png"
  "en-main-window  en_US main-window.png"
  "en-box          home  english-box.png"
  "en-flash-dialog en_US flash-dialog.png flash*.png"
)
# The picture tests run again for the English face: program and cases.
english_runs=(
  "e2e_shot_main_test  *"
  "e2e_shot_flash_test *Pictures*"
)

"$root/scripts/setup.sh"
if [ $# = 0 ]; then
  "$root/scripts/build.sh" i686
else
  cmake --build "$build" -j"$(nproc)"
fi

[ -f "$build/wine-arch" ] && export PROBE_WINEARCH=$(cat "$build/wine-arch")
names=(desktop desktop-en_US)
prefixes=("${names[@]/#/$build/wine/}")

# Fresh prefixes, so the pictures show what today's prefix settings give
# (fonts above all), not those of whenever the old ones were made.
for prefix in "${prefixes[@]}"; do
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
  (export WINEPREFIX=$prefix; . "$root/scripts/wine-env.sh"; "$root/scripts/wine-prefix.sh" "$prefix" desktop)
done

. "$root/scripts/xvfb.sh"
. "$root/scripts/wine-servers.sh"
# Each prefix's wineserver and desktop for the run, their output away from
# ours (scripts/wine-servers.sh).
start_wine_servers "$build" "${names[@]}"

rm -rf "$build/screenshots" "$build/screenshots-en_US" "$build/screenshots-home" "$build/test-work"
status=0
(cd "$build" && ctest -R shot_ --output-on-failure --timeout 300) || status=$?

# The English face: the same tests' programs started as CTest starts them
# (scripts/wine-run.sh), in the English desktop prefix; each takes its
# pictures into <build>/screenshots, kept apart from the first run's.
mv "$build/screenshots" "$build/screenshots-home" 2>/dev/null || mkdir -p "$build/screenshots-home"
for entry in "${english_runs[@]}"; do
  read -r program filter <<<"$entry"
  (cd "$build/bin" && WINEPREFIX=$build/wine/desktop-en_US timeout 300 \
     "$root/scripts/wine-run.sh" "$build/bin/$program.exe" --gtest_filter="$filter") || status=$?
done
mv "$build/screenshots" "$build/screenshots-en_US" 2>/dev/null || mkdir -p "$build/screenshots-en_US"
mv "$build/screenshots-home" "$build/screenshots"
[ $status = 0 ] || echo "readme-screenshots: some picture tests failed; copying what they took"

mkdir -p "$images"
missing=0
for entry in "${pictures[@]}"; do
  read -r name run patterns <<<"$entry"
  folder=$build/screenshots
  [ "$run" = home ] || folder=$build/screenshots-$run
  found=
  for pattern in $patterns; do
    for file in "$folder"/$pattern; do
      [ -f "$file" ] && { found=$file; break 2; }
    done
  done
  if [ -z "$found" ]; then
    echo "readme-screenshots: no picture for $name (looked for: $patterns in $folder); skipped"
    missing=$((missing + 1))
    continue
  fi
  convert "$found" -strip -define png:compression-level=9 "$images/$name.png"
  echo "readme-screenshots: $images/$name.png from $(basename "$found")"
done
[ $missing = 0 ] || echo "readme-screenshots: $missing picture(s) missing"
exit $status
