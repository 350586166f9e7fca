#!/usr/bin/env bash
# Static analysis of the program and the simulator: no text literal outside
# the catalogue (scripts/check-texts.py), cppcheck, and clang-tidy
# with clang aimed at the same mingw-w64 target and headers as the build.
# Needs a configured build tree (scripts/build.sh): its compile_commands.json.
# Exits non-zero on any finding. A finding that is wrong is suppressed at its
# line with a reason (// NOLINT(check): why, or // cppcheck-suppress id).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/i686}
triplet=i686-w64-mingw32
[ "$(cat "$build/wine-arch" 2>/dev/null)" = win64 ] && triplet=x86_64-w64-mingw32
# Every folder of the program and the simulator: the files cppcheck reads,
# and the folders whose compile commands and headers clang-tidy takes.
folders="app|ui|core|device|features|cli|sim"
sources=$(cd "$root" && ls app/*.cpp ui/*.cpp core/*.cpp device/*.cpp features/*/*.cpp cli/*.cpp sim/*.cpp | sed "s|^|$root/|")

echo "== texts outside the catalogue"
# Every text a user reads is defined once, in both faces, in catalogue/.
python3 "$root/scripts/check-texts.py" "$root"

echo "== cppcheck"
# Not findings here: C casts are the Win32 idiom of the procedural program
# (handles, LPARAMs), and "use an algorithm" is a taste, not a fault.
cppcheck --quiet --std=c++17 --language=c++ --platform=win32A --enable=warning,style,performance,portability \
  --inline-suppr --error-exitcode=1 --suppress=missingIncludeSystem --suppress=unusedFunction \
  --suppress=cstyleCast --suppress=useStlAlgorithm \
  -I "$root" -I "$build/faces" -D_WIN32 -DWIN32 -D__MINGW32__ \
  $sources

echo "== clang-tidy ($triplet)"
# The build's own compile commands, for clang: the same defines and include
# paths, mingw's C++ headers made explicit.
db=$build/clang-tidy
mkdir -p "$db"
includes=$(echo | "$triplet-g++-posix" -xc++ -E -v - 2>&1 |
           sed -n '/#include <...> search starts here:/,/End of search list./p' | grep '^ /' |
           sed 's/^ */-isystem /' | tr '\n' ' ')
python3 - "$build/compile_commands.json" "$db/compile_commands.json" "$root" "$triplet" "$includes" "$folders" <<'PY'
import json, re, sys
source, target, root, triplet, includes, folders = sys.argv[1:]
entries = []
seen = set()  # a file built into several targets (core/ in both programs) is read once
for entry in json.load(open(source)):
    if not re.match(re.escape(root) + rf"/({folders})/", entry["file"]) or entry["file"] in seen:
        continue
    seen.add(entry["file"])
    command = entry["command"].split(" ", 1)[1]
    entry["command"] = f"clang++ --target={triplet} -nostdinc++ {includes} {command}"
    entries.append(entry)
json.dump(entries, open(target, "w"), indent=1)
PY
# One clang-tidy per file, in parallel; any finding fails the run.
rm -f "$db"/*.out "$db/failed"
python3 -c "import json,sys; print('\n'.join(e['file'] for e in json.load(open(sys.argv[1]))))" \
    "$db/compile_commands.json" |
  xargs -P "$(nproc)" -I{} sh -c '
    out="$1/$(echo "$4" | tr / _).out"
    clang-tidy -p "$1" --quiet --warnings-as-errors="*" \
        --header-filter="$2/($3)/.*" "$4" >"$out" 2>&1 ||
      echo "$4" >>"$1/failed"' _ "$db" "$root" "$folders" {}
if [ -s "$db/failed" ]; then
  while read -r file; do
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' \
      "$db/$(echo "$file" | tr / _).out"
  done <"$db/failed"
  echo "== clang-tidy: findings in $(wc -l <"$db/failed") file(s)"
  exit 1
fi
echo "== analysis clean"
