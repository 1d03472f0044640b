#!/bin/bash
# The real OruSetup.exe under Xvfb and Wine, driven through its window by
# wizard_driver.exe inside a Wine virtual desktop (which draws the window
# frames). Screenshots of each page land in OUTPUT_FOLDER as PNG.
#   wizard_e2e.sh wizard_driver.exe OruSetup.exe OUTPUT_FOLDER
set -euo pipefail
driver=$1
program=$2
out=$3
: "${WINE:?}" "${WINEPREFIX:?}"
rm -rf "$out" && mkdir -p "$out"

windows_path() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }

# A display of our own, on the first free number.
display=90
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  timeout 20 "$(dirname "$WINE")/wineserver" -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
export DISPLAY=":$display"

status=0
# Heap warnings tell of memory freed twice or written after it was freed.
WINEDEBUG=warn+heap timeout 300 "$WINE" explorer /desktop=OruE2E,1024x768 "$(windows_path "$driver")" "$(windows_path "$program")" \
  "$(windows_path "$out")" >"$out/driver.log" 2>&1 || status=$?
tr -d '\r' <"$out/driver.log"

for bitmap in "$out"/*.bmp; do
  [[ -e $bitmap ]] || continue
  /usr/bin/convert "$bitmap" "${bitmap%.bmp}.png" && rm "$bitmap"
done
grep -qx '0 check(s) failed' < <(tr -d '\r' <"$out/driver.log") || { echo "wizard end-to-end: failed (status $status)"; exit 1; }
if grep -q 'heap:' "$out/driver.log"; then echo "wizard end-to-end: the heap was misused"; exit 1; fi
echo "wizard end-to-end: all checks passed; screenshots in $out"
