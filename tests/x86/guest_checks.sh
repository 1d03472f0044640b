#!/bin/bash
# The 32-bit level: the job scripts/test-x86 gives the test guest, whose
# kernel runs i386 code. It runs the shipped x86 program and the i686 builds
# of the drivers and probes through the same scripts as the win64 tests,
# with the guest's Wine, in the image's WoW64 prefix (64-bit Windows, as on
# a store PC) and, for one installation, in its 32-bit prefix. Everything
# lies in the host's share: SHARE/bin the programs, SHARE/tests the scripts;
# each check's output and pictures go back to SHARE/out/NAME, and one line
# per check ("NAME STATUS SECONDS") to SHARE/out/results. When SHARE/only names
# checks, one a line, only those run.
set -uo pipefail
share=$(cd "$(dirname "$0")" && pwd)
tests=$share/tests
# Programs run from the guest's own memory: Wine maps them, and pages of a
# program mapped from the 9p share were seen to read as zeros (a crash at the
# end of the code section). The same holds for the copies the checks make, so
# each check works in a local folder, copied to the share when it ends.
bin=/tmp/oru/bin
out=/tmp/oru/out
mkdir -p "$out" && cp -r "$share/bin" "$bin"
rm -rf "$share/out" && mkdir -p "$share/out"
# The 64-bit launcher, as on the host: wine reg is then a 64-bit reader, as
# the scripts expect, and each program still runs in its own bitness.
export WINE=/usr/lib/wine/wine64 WINEPREFIX=/root/wine-wow64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Emulated, Windows programs run several times slower than on the host: the
# drivers' and scripts' time limits stretch by this factor.
export ORU_E2E_SLOWDOWN=6
# Starting Wine's services for each wine command costs half a minute here:
# the server stays up until it is told to end (wineserver -k, which the
# scripts and each check's end do) instead of going with its last program.
# The disk is a snapshot, so this lasts for this boot only.
sed -i 's/ -p0 / -p /' /usr/lib/wine/wineserver
export bin tests out

failed=0
# check NAME LIMIT COMMAND...: runs one check, its output in out/NAME.log.
check() {
  local name=$1 limit=$2 start=$SECONDS status=0
  shift 2
  [[ ! -f $share/only ]] || grep -qx "$name" "$share/only" || return 0
  echo "== $name"
  mkdir -p "$out/$name"
  timeout -k 10 "$limit" bash -c '"$@"' check "$@" >"$out/$name.log" 2>&1 || status=$?
  timeout 20 "$(dirname "$WINE")/wineserver" -k >/dev/null 2>&1 || true
  cp -r "$out/$name" "$out/$name.log" "$share/out/"
  echo "$name $status $((SECONDS - start))" >>"$share/out/results"
  if ((status == 0)); then
    echo "passed: $name ($((SECONDS - start)) s)"
  else
    ((status == 124)) && echo "FAILED: $name: timed out after $limit s" || echo "FAILED: $name: exit code $status"
    tail -n 30 "$out/$name.log"
    failed=$((failed + 1))
  fi
}
on_display() { bash "$tests/win/with_display.sh" "$@"; }
export -f on_display

# The old 32-bit PCs: one real installation in a 32-bit Windows prefix.
installs_on_32_bit_windows() {
  WINE=/usr/bin/wine WINEPREFIX=/root/wine-win32 on_display bash "$tests/e2e/wizard_e2e.sh" \
    "$bin/wizard_driver.exe" "$bin/OruSetup.exe" "$out/win32_prefix" --install 'C:\Oru' &&
    grep -q '^outcome=finished' <(tr -d '\r' <"$out/win32_prefix/driver.log")
}
export -f installs_on_32_bit_windows

echo "guest: $(uname -m), $(nproc) processors; $("$WINE" --version)"
# The 32-bit registry view from a 32-bit process.
check registry 600 bash "$tests/win/registry_under_wine.sh" "$bin/registry_probe.exe" "$out/registry"
# Stopping the 32-bit stand-ins every way, Exit_ included, and the firewall calls.
check processes_and_firewall 1500 on_display bash "$tests/win/install_under_wine.sh" "$bin/install_probe.exe" \
  "$bin/OruServ.exe" "$bin/OruAdmin.exe" "$bin/record_command_line.exe" "$out/processes_and_firewall"
# The wizard walked to its finished page with real installations, a running
# server stopped first; its pictures.
check wizard 1500 on_display bash "$tests/e2e/wizard_e2e.sh" "$bin/wizard_driver.exe" "$bin/OruSetup.exe" "$out/wizard"
check registry_views 900 on_display bash "$tests/e2e/registry_views.sh" "$bin/wizard_driver.exe" "$bin/OruSetup.exe" \
  "$out/registry_views"
# /silent, /verysilent with /log=, and their exit codes.
check unattended 1500 on_display bash "$tests/e2e/wizard_e2e.sh" "$bin/wizard_driver.exe" "$bin/OruSetup.exe" \
  "$out/unattended" --unattended
check damaged_payload 1800 on_display bash "$tests/e2e/damaged_payload.sh" "$bin/wizard_driver.exe" \
  "$bin/OruSetup.exe" "$bin/replace_resource.exe" "$bin/oru-pack" "$bin/payload.rec" "$out/damaged_payload"
check planted_dlls 600 on_display bash "$tests/e2e/planted_dlls.sh" "$bin/wizard_driver.exe" "$bin/OruSetup.exe" \
  "$bin/planted_dll.dll" "$out/planted_dlls"
check text_fit_96 600 on_display bash "$tests/e2e/text_fit.sh" "$bin/text_fit_probe.exe" 96 "$out/text_fit_96"
check win32_prefix 900 installs_on_32_bit_windows

echo "guest: $failed check(s) failed"
((failed == 0))
