#!/usr/bin/env bash
# Makes the README's pictures: builds the 32-bit program, runs the picture
# tests (tests/e2e/shot_*_test.cpp, ctest -R shot_) on a private X server in
# fresh desktop prefixes, into <build>/screenshots/. The shot_english_*
# tests run in desktop-en_US, whose display language gives the English
# face (shot_japanese_* in desktop-ja_JP, the English face on a Japanese
# system); they check that its windows show no Chinese character and take
# its pictures (en-*.png). It copies the chosen pictures, stripped and
# recompressed, into docs/images/ (the English face's as en-*.png). A
# picture that no test took (yet) is reported and skipped; the others are
# copied.
#   scripts/readme-screenshots.sh [BUILD_DIR]   (default build/i686, built
#   by scripts/build.sh; a given build tree of the i686 preset is only rebuilt)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/i686}" 2>/dev/null && pwd || echo "${1:-$root/build/i686}")
images=$root/docs/images

# docs/images/NAME.png from the first picture matching PATTERN in the
# ctest run's folder. The en-* pictures come from the shot_english_* tests,
# which check what the English windows show; the other picture tests wait
# for the Chinese face's captions.
pictures=(
  "main-window     main-window.png"
  "io-word-read    io-word-read.png"
  "identity-dialog identity-dialog.png"
  "flash-dialog    flash-dialog.png flash*.png"
  "help-dialog     help-dialog.png"
  "en-main-window  en-main-window.png"
  "en-box          en-box.png"
  "en-flash-dialog en-flash-dialog.png"
  "en-japanese-system japanese-system-main-window.png"
)

"$root/scripts/setup.sh"
if [ $# = 0 ]; then
  "$root/scripts/build.sh" i686
else
  cmake --build "$build" -j"$(nproc)"
fi

[ -f "$build/wine-arch" ] && export PROBE_WINEARCH=$(cat "$build/wine-arch")
names=(desktop desktop-en_US desktop-ja_JP)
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

rm -rf "$build/screenshots" "$build/test-work"
status=0
(cd "$build" && ctest -R shot_ --output-on-failure --timeout 300) || status=$?
[ $status = 0 ] || echo "readme-screenshots: some picture tests failed; copying what they took"

mkdir -p "$images"
missing=0
for entry in "${pictures[@]}"; do
  read -r name patterns <<<"$entry"
  folder=$build/screenshots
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
