#!/usr/bin/env bash
# Makes a Wine prefix for PROBE573, once: scripts/wine-prefix.sh DIR null|desktop|scaled
# (a DIR named <anything>-en_US or -ja_JP runs in that locale: wine-env.sh)
#   null    - no display: Wine's null graphics driver; dialogs and message
#             boxes work headless (the test prefix)
#   desktop - an X display with a 1024x768 virtual desktop (screenshots, run)
#   scaled  - an X display scaled to 150 % (144 DPI), with a 1920x1080
#             virtual desktop as such a display has (the scaled pictures)
set -euo pipefail
dir=$1 kind=$2
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=$dir
. "$here/wine-env.sh"
marker=$dir/.probe573-$kind
# Wine draws the symbols of title bars, scroll bars and check boxes with its
# own font Marlett (Debian's fonts-wine), and the standard dialog font MS
# Shell Dlg of the English dialogs and the message boxes with its own
# Tahoma, but Debian's Wine 8 never finds the folder that package fills
# (/usr/share/wine/fonts): the symbols come out as letters ("0 1 r") and
# the English texts in a stand-in whose letters run together. A copy in the
# prefix's Fonts folder is found.
wine_fonts() {
  local fonts=$dir/drive_c/windows/Fonts name
  mkdir -p "$fonts"
  for name in marlett.ttf tahoma.ttf tahomabd.ttf; do
    [ -f "/usr/share/wine/fonts/$name" ] || continue
    [ -f "$fonts/$name" ] || cp "/usr/share/wine/fonts/$name" "$fonts/"
  done
}
# Each value is written once: a write that fails ends the set-up with
# Wine's own words, as a start that failed should (a retry would hide it).
regadd() {
  local out
  out=$(wine reg add "$@" /f 2>&1) && return 0
  echo "wine-prefix: cannot set $1 $3 in $WINEPREFIX:" >&2
  printf '%s\n' "$out" | tail -n 20 >&2
  return 1
}
# On a Japanese system Wine has the standard dialog font MS Shell Dlg stand
# for MS UI Gothic, a font it does not have, and draws the English dialogs
# in a bitmap face whose letters run together ("HEX" reads "IIEX"): there
# it stands for Tahoma, as on an English system (Japanese text in it is
# drawn through Tahoma's linked fonts). Once per prefix, old ones included.
shell_font() {
  case $dir in *-ja_JP) ;; *) return 0 ;; esac
  [ ! -f "$dir/.probe573-shell-font" ] || return 0
  regadd 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v 'MS Shell Dlg' /d Tahoma
  timeout 60 wineserver -w || true
  touch "$dir/.probe573-shell-font"
}
if [ -f "$marker" ]; then wine_fonts; shell_font; exit 0; fi
mkdir -p "$dir"
wineboot -i >/dev/null 2>&1 || true
wine_fonts
# Wine copies its DLLs into every prefix: 0.6 GB a 32-bit one, 1.3 GB a
# 64-bit one, seven prefixes a build. The prefixes of a build tree share
# the copies that are the same (hard links), so a build's prefixes take
# about what one does.
siblings=()
for other in "$(dirname "$dir")"/*/drive_c/windows; do
  [ "$other" = "$dir/drive_c/windows" ] || [ ! -d "$other" ] || siblings+=("$other")
done
[ ${#siblings[@]} = 0 ] || hardlink -q -t -s 64K "$dir/drive_c/windows" "${siblings[@]}" >/dev/null 2>&1 || true
reg() { regadd "$1" /v "$2" /d "$3"; }
regdw() { regadd "$1" /v "$2" /t REG_DWORD /d "$3"; }
# A crash must end the process, not wait on an invisible dialog.
regdw 'HKCU\Software\Wine\WineDbg' ShowCrashDialog 0
# The dialogs ask for the font 宋体; WenQuanYi Zen Hei has its glyphs. Its
# Sharp face carries hand-made bitmaps for the small sizes: the outlines,
# drawn at 12 pixels without smoothing, lose strokes and become illegible.
for face in 宋体 SimSun 新宋体 NSimSun; do
  reg 'HKCU\Software\Wine\Fonts\Replacements' "$face" 'WenQuanYi Zen Hei Sharp'
done
if [ "$kind" = null ]; then
  reg 'HKCU\Software\Wine\Drivers' Graphics null
elif [ "$kind" = scaled ]; then
  reg 'HKCU\Software\Wine\Explorer' Desktop Default
  reg 'HKCU\Software\Wine\Explorer\Desktops' Default 1920x1080
  regdw 'HKCU\Control Panel\Desktop' LogPixels 144
else
  reg 'HKCU\Software\Wine\Explorer' Desktop Default
  reg 'HKCU\Software\Wine\Explorer\Desktops' Default 1024x768
fi
# Let the registry reach the disk; a server kept alive by someone else
# (wineserver -p) never exits, so do not wait for it forever.
timeout 60 wineserver -w || true
shell_font
touch "$marker"
