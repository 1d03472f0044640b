#!/bin/bash
# The folder tree over Wine's drives and folders, and which drives and shares are
# there. Needs a display: run it through with_display.sh.
#   shell_tree_under_wine.sh shell_tree_probe.exe
set -euo pipefail
: "${WINE:?}" "${WINEPREFIX:?}"
# Wine reaches \\host\share\ in dosdevices/unc/host/share, and drive Q: by a
# link in dosdevices.
shares=$WINEPREFIX/dosdevices/unc
rm -rf "$WINEPREFIX/dosdevices/q:" "$WINEPREFIX/dosdevices/q::" "$shares/oru-no-host" "$shares/oru-probe-host"
mkdir -p "$shares/oru-probe-host/lojas"
status=0
timeout 120 "$WINE" "$1" | tr -d '\r' || status=$?
rm -rf "$shares/oru-probe-host"
timeout 20 "$(dirname "$WINE")/wineserver" -k >/dev/null 2>&1 || true
exit "$status"
