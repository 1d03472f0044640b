#!/bin/bash
# Creates the tests' own Wine prefix once; later runs reuse it. The mark of
# a finished prefix is made last, so that a run which gave up half-way (a
# wineboot still going when its wait ran out) is completed by the next.
set -euo pipefail
: "${WINEPREFIX:?}" "${WINE:?}"
ready=$WINEPREFIX/.oru-prefix-ready
if [[ -f $ready ]]; then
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
touch "$ready"
