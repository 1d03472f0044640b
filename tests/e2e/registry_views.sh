#!/bin/bash
# After a real installation, what a 64-bit reader sees (a deployment tool's
# detection rule, an administrator's reg query): the product's uninstall
# entry and the remembered mode lie under Wow6432Node, the registry's 32-bit
# view, where the product's 32-bit installer writes, and neither is in the
# 64-bit view. Only for a 64-bit Windows (or WoW64) prefix. Needs a display:
# run it through tests/win/with_display.sh.
#   registry_views.sh wizard_driver.exe OruSetup.exe OUTPUT_FOLDER
set -euo pipefail
driver=$1
program=$2
out=$3
fail() { echo "FAIL: $*"; exit 1; }
# KEY VALUE: the value's type and data, asked of the 64-bit view whatever
# the bitness of the reg program started; nothing when it is not there.
query() {
  local listing
  listing=$(timeout 60 "$WINE" reg query "$1" /v "$2" /reg:64 2>/dev/null) || return 0
  tr -d '\r' <<<"$listing" |
    awk -v v="$2" '$1 == v { sub(/^ *[^ ]+ +/, ""); type = $1; sub(/^[^ ]+ +/, ""); print type, $0 }'
}

bash "$(dirname "$0")/wizard_e2e.sh" "$driver" "$program" "$out" --install 'C:\Oru Visto'
grep -q '^outcome=finished' <(tr -d '\r' <"$out/driver.log") || fail "the installation did not finish"

uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
uninstall32='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
# KEY                     VALUE            SEEN AS
while read -r key value expected; do
  seen=$(query "$key" "$value")
  [[ $seen == "$expected" ]] || fail "$key /v $value: '$seen', expected '$expected'"
done <<EOF2
$uninstall32\\Oru_is1 InstallLocation REG_SZ C:\\Oru Visto\\
$uninstall32\\Oru rbRede REG_DWORD 0x0
$uninstall32\\Oru cbServ REG_DWORD 0x1
$uninstall\\Oru_is1 InstallLocation
$uninstall\\Oru rbRede
EOF2
echo "registry views: the uninstall entry and the remembered mode are in the 32-bit view only"
