#!/bin/bash
# A user without administrator rights tries to swap the setup's private
# folder while it installs (swap_attacker.exe early|late), with
# record_command_line.exe as the program to plant. The planted program must
# never run: the setup installs the genuine installer or refuses with a
# message. Needs a display: run it through tests/win/with_display.sh.
#   swap_attack.sh early|late wizard_driver.exe OruSetup.exe swap_attacker.exe record_command_line.exe WORK
set -euo pipefail
variant=$1
driver=$2
program=$3
attacker=$4
planted=$5
work=$6
source "$(dirname "$0")/desktop.sh"
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; echo "--- attacker's report"; cat "$work/report.txt" 2>/dev/null || true; exit 1; }

# The planted program says here that it ran.
export ORU_RECORD_FILE
ORU_RECORD_FILE="$(windows_path "$work")\\planted-ran.txt"
rm -rf "$WINEPREFIX/drive_c/Oru"
timeout 200 "$WINE" "$attacker" "$variant" "$(windows_path "$planted")" "$(windows_path "$work")\\report.txt" &
attack=$!
trap 'kill $attack 2>/dev/null || true' EXIT
status=0
bash "$(dirname "$0")/wizard_e2e.sh" "$driver" "$program" "$work/screenshots" --install 'C:\Oru' || status=$?
kill $attack 2>/dev/null || true
wait $attack 2>/dev/null || true
report=$(tr -d '\r' <"$work/report.txt" 2>/dev/null || true)
outcome=$(tr -d '\r' <"$work/screenshots/driver.log" | sed -n 's/^outcome=//p')

grep -q '^saw ' <<<"$report" || fail "the attacker never saw the private folder: the attack did not happen"
[[ ! -e $work/planted-ran.txt ]] || fail "the planted program ran: $(cat "$work/planted-ran.txt")"
! grep -q '^took ' <<<"$report" || fail "the attacker took over the private folder"
case $outcome in
  finished) [[ $(tr -d '\r' <"$WINEPREFIX/drive_c/Oru/tipo.txt") == Servidor ]] ||
              fail "the finished page was shown, but the genuine installer did not install" ;;
  message) ;;
  *) fail "neither installed nor refused (outcome '$outcome')" ;;
esac
((status == 0)) || fail "the wizard run failed"
echo "swap attack ($variant): nothing planted ran; outcome $outcome"
