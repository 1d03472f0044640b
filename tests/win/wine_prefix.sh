#!/bin/bash
# Creates the tests' own Wine prefix once; later runs reuse it.
set -euo pipefail
: "${WINEPREFIX:?}" "${WINE:?}"
if [[ -f "$WINEPREFIX/system.reg" ]]; then
  exit 0
fi
mkdir -p "$WINEPREFIX"
timeout 240 "$WINE" wineboot --init
timeout 60 "$(dirname "$WINE")/wineserver" --wait || true
test -f "$WINEPREFIX/system.reg"
