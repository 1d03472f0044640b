#!/bin/bash
# ElevationUtils against Wine's registry, token and shell. EnableLUA is set
# with wine reg, as an administrator would set the policy.
set -Eeuo pipefail
probe=$1
recorder=$2
work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND (exit $?)" >&2' ERR
wine_run() { timeout 120 "$WINE" "$@" | tr -d '\r'; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Policies\System'
set_lua() {
  timeout 60 "$WINE" reg delete "$key" /v EnableLUA /f >/dev/null 2>&1 || true
  if [[ $1 != absent ]]; then timeout 60 "$WINE" reg add "$key" /v EnableLUA /t "$1" /d "$2" /f >/dev/null; fi
}
expect_lua() {
  local checks
  checks=$(wine_run "$probe" checks)
  grep -qx "IsLuaEnabled=$1" <<<"$checks" || fail "EnableLUA $2: $checks"
  grep -qx "IsUacActive=$1" <<<"$checks" || fail "EnableLUA $2 (UAC): $checks"
  grep -qx "IsVistaOrLater=1" <<<"$checks" || fail "version: $checks"
  # Wine starts every program with an administrator's elevated token, which
  # has a limited one linked to it, as Windows gives an administrator.
  grep -qx "IsProcessElevated=1" <<<"$checks" || fail "elevated token: $checks"
  checks=$(wine_run "$probe" limited checks)
  grep -qx "IsProcessElevated=0" <<<"$checks" || fail "limited token: $checks"
  grep -qx "IsUacActive=$1" <<<"$checks" || fail "EnableLUA $2 (UAC, limited token): $checks"
}

set_lua absent; expect_lua 0 absent
set_lua REG_DWORD 0; expect_lua 0 "REG_DWORD 0"
set_lua REG_DWORD 1; expect_lua 1 "REG_DWORD 1"
set_lua REG_SZ 1; expect_lua 0 "REG_SZ 1"
set_lua absent

block=$(wine_run "$probe" block 'C:\x.exe')
[[ $block == "cbSize=112 fMask=0x500 verb=runas parameters=null directory=null nShow=1" ||
   $block == "cbSize=60 fMask=0x500 verb=runas parameters=null directory=null nShow=1" ]] || fail "block: $block"
block=$(wine_run "$probe" block 'C:\x.exe' afterinst)
grep -q 'parameters=set' <<<"$block" || fail "block with parameters: $block"

# The elevated launch starts the program with the parameters given, and nothing else.
export ORU_RECORD_FILE="$work/record.txt"
export WINEPATH=""
record() {
  rm -f record.txt
  wine_run "$probe" "$@" | grep -qx 'started=1' || fail "not started: $*"
  for _ in $(seq 50); do [[ -s record.txt ]] && break; sleep 0.2; done
  [[ -s record.txt ]] || fail "the launched program recorded nothing: $*"
  tr -d '\r' < record.txt
}
line=$(record runas "$recorder" afterinst)
[[ $line == *record_command_line.exe*' afterinst' ]] || fail "runas with parameters: $line"
line=$(record runas "$recorder")
[[ $line == *record_command_line.exe ]] || [[ $line == *record_command_line.exe\" ]] ||
  [[ $line == *record_command_line.exe\"\  ]] || fail "runas without parameters: '$line'"
[[ $line != *afterinst* ]] || fail "runas without parameters: $line"

# The elevated launch carries "afterinst" over and drops the other arguments.
export ORU_RELAUNCH_TARGET="$recorder"
line=$(record AfterInst mais dois)
[[ $line == *record_command_line.exe*' ELEV afterinst' ]] || fail "relaunch after install: $line"
line=$(record relaunch "$recorder" ELEV)
[[ $line == *record_command_line.exe*' ELEV' ]] || fail "relaunch: $line"

echo "ElevationUtils under Wine: all checks passed"
