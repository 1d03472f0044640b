#!/bin/bash
# Runs a command with an X display for Wine's windows: the caller's DISPLAY
# if it has one, else a virtual one (Xvfb) on the first free number, stopped
# at the end.
set -euo pipefail
if [[ -n ${DISPLAY:-} ]]; then exec "$@"; fi
display=90
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
# A Wine session started without a display keeps drawing nowhere: begin a
# fresh one on this display, and end it with the display.
stop_wine() { [[ -z ${WINE:-} ]] || timeout 20 "$(dirname "$WINE")/wineserver" -k >/dev/null 2>&1 || true; }
stop_wine
trap 'stop_wine; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
export DISPLAY=":$display"
status=0
"$@" || status=$?
exit $status
