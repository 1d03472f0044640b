#!/bin/bash
# The payload's cost at start-up: OruSetup.exe carrying 53,458,816
# incompressible bytes against the same program carrying a tiny payload,
# measured in the same run under Wine: time from process start to the
# wizard's window, time until its payload has been checked behind the
# window, and peak private memory.
set -euo pipefail
cd "$(dirname "$0")/.."
work=build/bench-startup
mkdir -p "$work"
head -c 53458816 /dev/urandom >"$work/big-installer.exe"
head -c 4096 /dev/urandom >"$work/tiny-installer.exe"
scripts/make-setup "$work/big-installer.exe" --arch x64 -o "$work/OruSetup-big.exe" >/dev/null
scripts/make-setup "$work/tiny-installer.exe" --arch x64 -o "$work/OruSetup-tiny.exe" >/dev/null
cmake --build --preset win64 --target wizard_driver >/dev/null

export WINEPREFIX=$PWD/build/win64/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINE=/usr/lib/wine/wine64
[[ -f $WINEPREFIX/system.reg ]] || bash tests/win/wine_prefix.sh
driver=build/win64/tests/e2e/wizard_driver.exe

measure() {
  bash tests/win/with_display.sh bash -c '
    for i in 1 2 3 4 5 6 7 8 9; do
      for kind in tiny big; do
        "$WINE" "$0" "Z:$(realpath "$1/OruSetup-$kind.exe" | tr / \\\\)" "Z:\\tmp" --startup | tr -d "\r" |
          sed -n "s/^startup_ms=/$kind /p"
      done
    done' "$driver" "$work"
}
results=$(measure)
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { grep "^$1 " <<<"$results" | sed "s/.*$2=\([0-9]*\).*/\1/" | median; }
for kind in tiny big; do
  ms=$(grep "^$kind " <<<"$results" | awk '{print $2}' | median)
  checked=$(field "$kind" checked_ms)
  private=$(field "$kind" peak_private_bytes)
  printf '%-5s start to window %5d ms   checked after %5d ms   peak private memory %6.1f MB\n' \
    "$kind" "$ms" "$checked" "$(awk "BEGIN {print $private / 1e6}")"
  eval "${kind}_ms=$ms ${kind}_checked=$checked ${kind}_private=$private"
done
added_mb=$(awk "BEGIN {print ($big_private - $tiny_private) / 1e6}")
printf 'payload of 53.5 MB: adds %d ms before the window [goal <= 30], is checked %d ms after its window\n' \
  $((big_ms - tiny_ms)) $((big_checked - big_ms))
printf '[goal <= 120], and adds %.1f MB of private memory [goal <= 64.2, 1.2 x the payload]\n' "$added_mb"
