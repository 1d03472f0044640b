#!/bin/bash
# The real OruSetup.exe under Wine, driven through its window by
# wizard_driver.exe inside a Wine virtual desktop (which draws the window
# frames). Screenshots of each page land in OUTPUT_FOLDER as PNG. Needs a
# display: run it through tests/win/with_display.sh.
#   wizard_e2e.sh wizard_driver.exe OruSetup.exe OUTPUT_FOLDER [wizard_driver option...]
set -euo pipefail
driver=$1
program=$2
out=$3
: "${WINE:?}" "${WINEPREFIX:?}"
rm -rf "$out" && mkdir -p "$out"
# Nothing of an earlier run may pass for this one's installation.
rm -rf "$WINEPREFIX/drive_c/Oru" "$WINEPREFIX/drive_c/Pasta com espaços" "$WINEPREFIX/drive_c/Admin Oru"
# A run killed part-way leaves its private temporary folder; this run must
# show that it leaves none of its own.
find "$WINEPREFIX/drive_c/users" "$WINEPREFIX/drive_c/windows/temp" -maxdepth 5 -type d -name 'oru-setup-*' -prune \
  -exec rm -rf {} +
# Nor may an earlier run's remembered installation.
for entry in Oru_is1 Oru; do
  for view in 32 64; do
    timeout 60 "$WINE" reg delete "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$entry" \
      /reg:$view /f >/dev/null 2>&1 || true
  done
done
# The stand-in programs the installer puts in place say here what happens to them.
export ORU_DEMO_LOG
ORU_DEMO_LOG="$(realpath "$out")/demo.log"
: >"$ORU_DEMO_LOG"

windows_path() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }

cleanup() { timeout 20 "$(dirname "$WINE")/wineserver" -k >/dev/null 2>&1 || true; }
trap cleanup EXIT
: "${DISPLAY:?run through tests/win/with_display.sh}"

status=0
# Heap warnings tell of memory freed twice or written after it was freed.
WINEDEBUG=warn+heap timeout 300 "$WINE" explorer /desktop=OruE2E,1024x768 "$(windows_path "$driver")" "$(windows_path "$program")" \
  "$(windows_path "$out")" "${@:4}" >"$out/driver.log" 2>&1 || status=$?
tr -d '\r' <"$out/driver.log"

for bitmap in "$out"/*.bmp; do
  [[ -e $bitmap ]] || continue
  /usr/bin/convert "$bitmap" "${bitmap%.bmp}.png" && rm "$bitmap"
done
grep -qx '0 check(s) failed' < <(tr -d '\r' <"$out/driver.log") || { echo "wizard end-to-end: failed (status $status)"; exit 1; }
if grep -q 'heap:' "$out/driver.log"; then echo "wizard end-to-end: the heap was misused"; exit 1; fi
echo "wizard end-to-end: all checks passed; screenshots in $out"
