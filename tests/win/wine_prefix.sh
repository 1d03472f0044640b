#!/bin/bash
# Creates the tests' own Wine prefix once; later runs reuse it.
set -euo pipefail
: "${WINEPREFIX:?}" "${WINE:?}"
if [[ -f "$WINEPREFIX/system.reg" ]]; then
  exit 0
fi
mkdir -p "$WINEPREFIX"
timeout "${ORU_WINEBOOT_TIMEOUT:-240}" "$WINE" wineboot --init
# Wine has no Segoe UI; its own Tahoma is the closest in width, so the
# windows under test look as they do on Windows.
substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
for face in "Segoe UI" "Segoe UI Semibold"; do
  timeout 60 "$WINE" reg add "$substitutes" /v "$face" /d Tahoma /f >/dev/null
done
timeout 60 "$(dirname "$WINE")/wineserver" --wait || true
test -f "$WINEPREFIX/system.reg"
