#!/bin/bash
# The folder tree over Wine's drives and folders. Needs a display: run it
# through with_display.sh.
#   shell_tree_under_wine.sh shell_tree_probe.exe
set -euo pipefail
: "${WINE:?}" "${WINEPREFIX:?}"
status=0
timeout 120 "$WINE" "$1" | tr -d '\r' || status=$?
timeout 20 "$(dirname "$WINE")/wineserver" -k >/dev/null 2>&1 || true
exit "$status"
