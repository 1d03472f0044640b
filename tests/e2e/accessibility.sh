#!/bin/bash
# The wizard read through MSAA in the form's own process: names, roles,
# focusability and Tab order on every page, and the events of an install.
# Run through tests/win/with_display.sh.
#   accessibility.sh accessibility_probe.exe OUTPUT_FOLDER
set -euo pipefail
probe=$1
out=$2
source "$(dirname "$0")/desktop.sh"
rm -rf "$out" && mkdir -p "$out"
trap end_wine EXIT
on_desktop "$out/probe.log" "$(windows_path "$probe")" || true
passed "the wizard as a screen reader reads it" "$out/probe.log"
