#!/usr/bin/env bash
# Gives a Wine prefix Japanese glyphs from a font that Debian ships
# (fonts-ipafont-gothic): wine-japanese-fonts.sh <folder>, the folder that
# scripts/wine-run.sh takes. Wine's own fonts have no Japanese, so
# - the main window's "ＭＳ ゴシック" (and its kin) is replaced by IPAGothic;
# - the fonts of captions, menus and message boxes (Tahoma, "MS Shell Dlg"
#   and the others Wine maps them to) link to IPAGothic for the characters
#   they lack.
# The settings go in as a registry file in UTF-16, the form in which regedit
# keeps every name intact whatever the locale.
set -euo pipefail
folder=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

# A REG_MULTI_SZ value as regedit writes it: hex(7) of its UTF-16 units.
multi_string() { printf '%s\0' "$@" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//; s/,$/,00,00/'; }

links=$(multi_string "ipag.ttf,IPAGothic" "fonts-japanese-gothic.ttf,IPAGothic")
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  for face in "ＭＳ ゴシック" "MS Gothic" "ＭＳ Ｐゴシック" "MS PGothic" "MS UI Gothic"; do
    printf '"%s"="IPAGothic"\r\n' "$face"
  done
  printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
  for face in Tahoma "Microsoft Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI" "Lucida Sans Unicode"; do
    printf '"%s"=hex(7):%s\r\n' "$face" "$links"
  done
} | { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$folder/japanese-fonts.reg"

# Wine's drive Z: is the root of the file system.
windows_path="Z:${folder//\//\\}\\japanese-fonts.reg"
"$here/wine-run.sh" "$folder" regedit /S "$windows_path"
# Fonts are read when Wine starts: the next program starts afresh.
WINEPREFIX="$folder/prefix" wineserver -w
