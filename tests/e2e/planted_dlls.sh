#!/bin/bash
# A user without administrator rights puts DLLs named like system DLLs that
# are not KnownDLLs beside the setup program, as anyone can in a Downloads
# folder, and has Wine prefer them to its own (native first). Each is
# planted_dll.dll, which leaves NAME.dll.loaded beside itself when loaded.
# The setup must load none of them and still show its wizard. Needs a
# display: run it through tests/win/with_display.sh.
#   planted_dlls.sh wizard_driver.exe OruSetup.exe planted_dll.dll WORK
set -euo pipefail
driver=$1
program=$2
planted=$3
work=$4
rm -rf "$work" && mkdir -p "$work/downloads"
cp "$program" "$work/downloads/OruSetup.exe"
# Left out: version, msimg32 and uxtheme. Wine's own builtin DLLs import
# them and look for them beside the program, as this test shows when they are
# planted; Windows' system DLLs take their imports from the system folder.
names=(bcrypt dwmapi cryptbase winmm propsys userenv profapi wtsapi32 secur32 netapi32 dbghelp)
for name in "${names[@]}"; do cp "$planted" "$work/downloads/$name.dll"; done
WINEDLLOVERRIDES="$(IFS=,; echo "${names[*]}")=n,b;${WINEDLLOVERRIDES:-}"
export WINEDLLOVERRIDES

status=0
bash "$(dirname "$0")/wizard_e2e.sh" "$driver" "$work/downloads/OruSetup.exe" "$work/screenshots" --startup ||
  status=$?
loaded=$(cd "$work/downloads" && find . -name '*.dll.loaded' -printf '%f ' | sed 's/\.dll\.loaded//g')
[[ -z $loaded ]] || { echo "FAIL: the setup loaded the planted $loaded"; exit 1; }
((status == 0)) || { echo "FAIL: the wizard did not show, or did not close"; exit 1; }
echo "planted DLLs: none of ${names[*]} was loaded, and the wizard showed"
