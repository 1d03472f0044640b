#!/bin/bash
# The process layer, StopRunningProgram and the firewall registration
# against real processes (the stand-in product programs) and Wine's firewall
# objects. Needs a display: run it through with_display.sh.
set -euo pipefail
probe=$1
server=$2
admin=$3
recorder=$4
work=$5
rm -rf "$work" && mkdir -p "$work" && cd "$work"
export ORU_DEMO_LOG="$work/demo.log"
: >"$ORU_DEMO_LOG"
# The stand-ins take the user's environment where it is set: a wizard
# end-to-end run killed part-way leaves its own log's path there.
timeout 60 "$WINE" reg delete 'HKCU\Environment' /v ORU_DEMO_LOG /f >/dev/null 2>&1 || true

fail() { echo "FAIL: $*" >&2; echo "--- demo log"; cat "$ORU_DEMO_LOG"; exit 1; }
# Tenths of a second to wait, stretched where Windows programs run slower (ORU_E2E_SLOWDOWN).
tenths() { seq $(($1 * ${ORU_E2E_SLOWDOWN:-1})); }
probe() { timeout 60 "$WINE" "$probe" "$@" | tr -d '\r'; }
started=0
start() { # PROGRAM [ARGUMENTS...]: starts a stand-in and waits until its window is up
  "$WINE" "$@" >/dev/null 2>&1 &
  started=$((started + 1))
  for _ in $(tenths 200); do (( $(grep -c ' ready' "$ORU_DEMO_LOG") >= started )) && return 0; sleep 0.1; done
  fail "stand-in $* did not start"
}
count() { probe list "$1" | sed -n 's/^count=//p'; }
gone() { for _ in $(tenths 50); do [[ $(count "$1") == 0 ]] && return 0; sleep 0.1; done; return 1; }

[[ $(count OruServ.exe) == 0 ]] || fail "nothing should run yet"
out=$(probe stop OruServ.exe)
grep -q 'ServerStopped=0 ' <<<"$out" || fail "nothing running: $out"
waited=$(sed -n 's/.*waited_ms=//p' <<<"$out")
(( waited < 1500 )) || fail "nothing running should cost no wait on the server path: $out"

# Each operation ends a stand-in that resists the ones before it.
start "$admin"
[[ $(count oruadmin.exe) == 1 ]] || fail "the list finds a copy whatever the letter case"
probe close OruAdmin.exe >/dev/null; gone OruAdmin.exe || fail "Close"
grep -q 'OruAdmin.exe [0-9]* end close' "$ORU_DEMO_LOG" || fail "Close posts WM_CLOSE"

start "$server" --ignore=close
probe quit OruServ.exe >/dev/null; gone OruServ.exe || fail "Quit"
grep -q 'end quit' "$ORU_DEMO_LOG" || fail "Quit posts WM_QUIT"

start "$server" --ignore=close,quit
probe close OruServ.exe >/dev/null; probe quit OruServ.exe >/dev/null; sleep 1
[[ $(count OruServ.exe) == 1 ]] || fail "a stand-in that ignores close and quit survives them"
out=$(probe exit OruServ.exe); grep -qx 'result=1' <<<"$out" || fail "Exit_: $out"
gone OruServ.exe || fail "Exit_ ends it"

start "$server" --ignore=close,quit
out=$(probe terminate OruServ.exe); grep -qx 'result=1' <<<"$out" || fail "Terminate: $out"
gone OruServ.exe || fail "Terminate ends it"

# The server path: both windows told of the end of the session, then the attempts.
: >"$ORU_DEMO_LOG"; started=0
start "$server" --class=both --ignore=endsession,close,quit
out=$(probe stop OruServ.exe)
grep -q 'ServerStopped=1 OtherProgramStopped=0' <<<"$out" || fail "server path flags: $out"
waited=$(sed -n 's/.*waited_ms=//p' <<<"$out")
(( waited >= 4000 )) || fail "two windows mean two waits of 2 s: $out"
(( $(grep -c 'ignored endsession' "$ORU_DEMO_LOG") == 2 )) || fail "WM_ENDSESSION to both windows"
gone OruServ.exe || fail "the server path ends a server that ignores the messages"

# The general path stops every copy.
start "$admin"
start "$admin" --ignore=close
[[ $(count OruAdmin.exe) == 2 ]] || fail "two copies run"
out=$(probe stop OruAdmin.exe)
grep -q 'ServerStopped=0 OtherProgramStopped=1' <<<"$out" || fail "general path flags: $out"
gone OruAdmin.exe || fail "both copies stopped"

# The firewall objects accept an entry; without them the call still returns.
out=$(probe firewall "Oru Admin" 'C:\Oru\OruAdmin.exe')
grep -qx 'ok call Add' <<<"$out" || fail "the firewall refused the entry: $out"
grep -qx 'returned' <<<"$out" || fail "firewall: $out"
out=$(WINEDLLOVERRIDES="hnetcfg=d;$WINEDLLOVERRIDES" probe firewall "Oru Admin" 'C:\Oru\OruAdmin.exe')
grep -q '^failed create HNetCfg.FwMgr' <<<"$out" || fail "the objects should be unavailable: $out"
grep -qx 'returned' <<<"$out" || fail "without firewall objects the call must return: $out"

# The installer's host. Wine runs every program elevated: the private folder
# goes under the system's temporary folder; as a setup without rights it
# goes under the user's, unless TEMP leads nowhere usable.
out=$(probe parent); grep -qix 'parent=C:\\windows\\temp' <<<"$out" || fail "elevated parent: $out"
out=$(probe parent --unelevated); grep -q '^parent=C:\\users\\.*[^\\]$' <<<"$out" || fail "user's parent: $out"
windows_path() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }
with_temp() { # TEMP_VALUE PROBE_ARGUMENTS...: the probe with TEMP and TMP set as a user could set them
  local value=$1; shift
  timeout 60 "$WINE" cmd /c "set TEMP=$value&& set TMP=$value&& $(windows_path "$probe") $*" | tr -d '\r'
}
out=$(with_temp "C:\\$(printf '%0300d' 0)" parent --unelevated)
grep -qx 'parent=none' <<<"$out" || fail "a TEMP longer than MAX_PATH must give no folder, not the drive's root: $out"

out=$(probe run 'C:\windows\system32\cmd.exe' 'cmd.exe /c exit 0'); grep -qx 'result=0' <<<"$out" || fail "run 0: $out"
out=$(probe run 'C:\windows\system32\cmd.exe' 'cmd.exe /c exit 3'); grep -qx 'result=3' <<<"$out" || fail "run 3: $out"
out=$(probe run 'C:\windows\system32\cmd.exe' 'cmd.exe /c exit -1'); grep -qx 'result=-1' <<<"$out" || fail "run -1: $out"
out=$(probe run 'C:\nowhere\missing.exe' 'missing.exe'); grep -qx 'result=not started' <<<"$out" || fail "missing: $out"
grep -qE '^error=(2|3)$' <<<"$out" || fail "a program Windows cannot start gives the system's error (not found): $out"
out=$(probe extract)
grep -q '^path=C:\\windows\\temp\\oru-setup-[0-9a-f]\{16\}\\setup_oru_.exe$' <<<"$out" || fail "extract path: $out"
grep -qx 'writable_while_held=0' <<<"$out" || fail "the held installer must not be writable: $out"
grep -qx 'deletable_while_held=0' <<<"$out" || fail "the held installer must not be deletable: $out"
grep -qx 'folder_movable_while_held=0 folder_deletable_while_held=0' <<<"$out" ||
  fail "the held folder must not be movable or deletable: $out"
grep -qx 'folder_held_with_delete_access=1' <<<"$out" ||
  fail "the folder must be held with delete access, to be removed through its handle: $out"
grep -qx 'readable_while_held=1' <<<"$out" || fail "the held installer stays readable: $out"
grep -qx 'second_extract=refused' <<<"$out" || fail "an existing private folder must be refused: $out"
grep -qx 'file_left=0 folder_left=0' <<<"$out" || fail "the file and folder must go: $out"

# An attacker renames the emptied folder away the moment it can and leaves
# its own with a file named like the installer: removed through the handle
# that holds it, the folder never gives it that moment.
out=$(probe removal-race 200)
grep -qx 'rounds=200 stolen=0 name_left=0' <<<"$out" || fail "the attacker got the private folder: $out"

# The installer starts in the system folder, not in the setup's (often Downloads).
export ORU_RECORD_FILE="$work/record.txt" ORU_RECORD_DIRECTORY=1
out=$(probe run-extracted "$recorder"); grep -qx 'result=0' <<<"$out" || fail "run-extracted: $out"
line=$(tr -d '\r' <"$ORU_RECORD_FILE")
grep -q '^C:\\windows\\temp\\oru-setup-[0-9a-f]*\\setup_oru_.exe recorded$' <<<"$line" || fail "command line: $line"
grep -qix 'directory=C:\\windows\\system32' <<<"$line" || fail "the installer must start in the system folder: $line"
# Where the system lets a folder above the private one move, the file found
# by its path is no longer the one held: nothing is started.
rm -f "$ORU_RECORD_FILE"; rm -rf "$WINEPREFIX/drive_c/ancestor" "$WINEPREFIX/drive_c/moved"
mkdir -p "$WINEPREFIX/drive_c/ancestor/tmp"
out=$(with_temp 'C:\ancestor\tmp' run-extracted "$(windows_path "$recorder")" \
  'C:\ancestor' 'C:\moved' --unelevated)
grep -qx 'moved=1' <<<"$out" || fail "the ancestor should have moved: $out"
grep -qx 'result=not started' <<<"$out" || fail "a moved installer must not be started: $out"
[[ ! -e $ORU_RECORD_FILE ]] || fail "the moved installer ran"
unset ORU_RECORD_FILE ORU_RECORD_DIRECTORY

# A run ended part-way leaves its folder; the next removes only folders it
# can prove are a setup's: its naming, owned by the administrators. Wine
# reports every file as owned by the user, so here nothing may be removed:
# neither a leftover nor a look-alike a user made, nor a link's target.
temp="$WINEPREFIX/drive_c/windows/temp"
rm -rf "$temp"/oru-setup-* "$work/victim"
leftover=$(probe abandon | sed -n 's/^folder=C:\\windows\\temp\\//p')
[[ -f $temp/$leftover/setup_oru_.exe ]] || fail "abandon leaves its folder: $leftover"
mkdir -p "$temp/oru-setup-00000000000000aa" "$work/victim"
touch "$temp/oru-setup-00000000000000aa/keep" "$work/victim/keep"
ln -s "$work/victim" "$temp/oru-setup-00000000000000bb"
probe extract >/dev/null
[[ -f $temp/oru-setup-00000000000000aa/keep ]] || fail "a user's look-alike folder was emptied"
[[ -f $work/victim/keep ]] || fail "a link was followed"
[[ -f $temp/$leftover/setup_oru_.exe ]] || fail "a leftover Wine shows as the user's was removed"
rm -rf "$temp"/oru-setup-*

echo "process layer, stopping, firewall and installer host under Wine: all checks passed"
