#!/bin/bash
# The demo product installer run as the setup program runs it unattended:
# it installs and records its version for the detection rule; a product file
# it cannot write ends it non-zero, with no box waiting for an answer and no
# version recorded; the version the build read from it is the one it states.
set -euo pipefail
installer=$1
holder=$2
recorded=$3
version=$4
work=$5
rm -rf "$work" && mkdir -p "$work" && cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
key='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Oru_is1'
folder="Z:${work//\//\\}\\Oru"
display_version() {
  { timeout 60 "$WINE" reg query "$key" /v DisplayVersion 2>/dev/null || true; } | tr -d '\r' |
    sed -n 's/.*DisplayVersion *REG_SZ *//p'
}
forget() { timeout 60 "$WINE" reg delete "$key" /f >/dev/null 2>&1 || true; }
# run_installer SILENT [SWITCH...]: the installer's exit code; 124 when it waited for an answer.
run_installer() {
  local status=0
  timeout $((120 * ${ORU_E2E_SLOWDOWN:-1})) "$WINE" "$installer" "/dir=$folder" "$1" /type=Admin \
    /SUPPRESSMSGBOXES /NORESTART "${@:2}" >/dev/null 2>&1 || status=$?
  echo "$status"
}

[[ $(<"$recorded") == "$version" ]] || fail "the build recorded version '$(<"$recorded")', not $version"

forget
status=$(run_installer /silent)
[[ $status == 0 ]] || fail "/silent installed with exit code $status"
[[ -f Oru/OruServ.exe && -f Oru/OruAdmin.exe && $(<Oru/tipo.txt) == Admin ]] || fail "/silent did not install"
[[ $(display_version) == "$version" ]] || fail "DisplayVersion is '$(display_version)', not $version"

# A running product program holds its file: nothing asks, nothing is recorded.
forget
mkfifo release
"$WINE" "$holder" "$folder\\OruServ.exe" <release >held 2>&1 &
holder_pid=$!
exec 3>release
for _ in $(seq $((200 * ${ORU_E2E_SLOWDOWN:-1}))); do grep -q held held && break; sleep 0.1; done
grep -qx held <(tr -d '\r' <held) || fail "the file was not held: $(cat held)"
held_status=$(run_installer /VERYSILENT)
[[ $held_status != 124 ]] || fail "the installer waited for an answer over a held file"
[[ $held_status != 0 ]] || fail "the installer reported success over a held file"
[[ -z $(display_version) ]] || fail "a failed installation recorded DisplayVersion $(display_version)"
exec 3>&-
wait "$holder_pid" || fail "the holder failed: $(cat held)"

status=$(run_installer /VERYSILENT)
[[ $status == 0 && $(display_version) == "$version" ]] || fail "/VERYSILENT after the release: exit code $status"

# Needing a restart, it ends as Inno Setup does: with /RESTARTEXITCODE's code, else 0.
# Wine hands the shell only an exit code's low byte; its log has the whole code.
forget
status=$(ORU_DEMO_RESTART=1 run_installer /VERYSILENT /RESTARTEXITCODE=3010 "/LOG=Z:${work//\//\\}\\restart.log")
[[ $status == $((3010 % 256)) && $(display_version) == "$version" ]] ||
  fail "a restart needed, told 3010: exit code $status"
grep -q '^Result: exit code 3010' <(tr -d '\r' <restart.log) || fail "a restart needed, told 3010: $(cat restart.log)"
status=$(ORU_DEMO_RESTART=1 run_installer /VERYSILENT)
[[ $status == 0 ]] || fail "a restart needed, told no code: exit code $status"
status=$(run_installer /VERYSILENT /RESTARTEXITCODE=3010)
[[ $status == 0 ]] || fail "no restart needed, told 3010: exit code $status"
echo "demo installer: records version $version; over a held file it ended with $held_status, asking no one"
