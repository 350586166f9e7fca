#!/usr/bin/env bash
# Installs what PROBE573's build and tests need on Debian 12, once: the i386
# architecture, 32- and 64-bit Wine, mingw-w64 for both, GoogleTest's source, Xvfb, a
# generated zh_CN.UTF-8 locale (Wine's ANSI code page 936 comes from it) and
# en_US.UTF-8, ja_JP.UTF-8 and de_DE.UTF-8 ones (code pages 1252 and 932, for the
# tests; de_DE for the prefix of the tests that choose a face), a
# font with the Chinese glyphs, Wine's own fonts (its title-bar and
# scroll-bar symbols), xdotool for real keyboard and mouse input on the X
# display, zip tools for the release archives, ImageMagick for the README
# pictures, and cppcheck and clang-tidy for the static analysis.
# Safe to run again: it only does what is missing. Uses sudo when not root.
set -euo pipefail
SUDO=
[ "$(id -u)" = 0 ] || SUDO=sudo

packages=(cmake make wine wine32:i386 wine64 mingw-w64
          g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
          g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          googletest xvfb xauth xdotool locales fonts-wqy-zenhei fonts-wine imagemagick python3
          zip unzip
          cppcheck clang-tidy)
missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  missing=("${packages[@]}")
  need_update=1
else
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# zh_CN gives Wine's ANSI code page 936, the program's own; en_US (1252)
# and ja_JP (932) are the systems on which the tests check that the texts
# still read right, and which show the English face; de_DE (1252) holds the
# tests that choose a face.
generate=()
for name in zh_CN en_US ja_JP de_DE; do
  if ! locale -a 2>/dev/null | grep -qix "$name.utf8"; then
    $SUDO sed -i "s/^# *$name.UTF-8 UTF-8/$name.UTF-8 UTF-8/" /etc/locale.gen
    grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    generate+=("$name.UTF-8")
  fi
done
if [ ${#generate[@]} -gt 0 ]; then
  echo "setup: generating the ${generate[*]} locales"
  $SUDO locale-gen >/dev/null
fi
