#!/bin/bash
# A copy of OruSetup.exe with one byte of its payload record changed must
# refuse to run. Needs a display: run it through tests/win/with_display.sh.
#   damaged_payload.sh wizard_driver.exe OruSetup.exe WORK_FOLDER
set -euo pipefail
driver=$1
program=$2
work=$3
rm -rf "$work" && mkdir -p "$work"
cp "$program" "$work/OruSetup.exe"
# The record ends with its file name, stored as it is.
offset=$(LC_ALL=C grep -obUa 'setup_oru_.exe' "$work/OruSetup.exe" | head -1 | cut -d: -f1)
[[ -n $offset ]] || { echo "FAIL: the payload record was not found in the program"; exit 1; }
printf 'X' | dd of="$work/OruSetup.exe" bs=1 seek="$offset" conv=notrunc status=none
bash "$(dirname "$0")/wizard_e2e.sh" "$driver" "$work/OruSetup.exe" "$work/screenshots" --damaged
