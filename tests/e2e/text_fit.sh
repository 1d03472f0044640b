#!/bin/bash
# Every text of the wizard and its folder dialog, measured in the form's own
# process at a system text size of DPI (96 = 100 %, 144 = 150 %). Pictures
# of each page land in OUTPUT_FOLDER as PNG. Run through tests/win/with_display.sh.
#   text_fit.sh text_fit_probe.exe DPI OUTPUT_FOLDER
set -euo pipefail
probe=$1
dpi=$2
out=$3
source "$(dirname "$0")/desktop.sh"
rm -rf "$out" && mkdir -p "$out"

desktop='HKCU\Control Panel\Desktop'
restore() {
  timeout 60 "$WINE" reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1 || true
  end_wine
}
trap restore EXIT
timeout 60 "$WINE" reg add "$desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null

on_desktop "$out/probe.log" "$(windows_path "$probe")" "$(windows_path "$out")" || true
pictures_to_png "$out"
passed "texts at $dpi dpi" "$out/probe.log"
grep -q " at $dpi dpi" "$out/probe.log" || { echo "texts at $dpi dpi: the system kept another DPI"; exit 1; }
echo "texts at $dpi dpi: all fit; pictures in $out"
