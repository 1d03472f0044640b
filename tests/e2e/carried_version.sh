#!/bin/bash
# The release engineer packs a product installer of another version than the
# demo one the build carries: the demo installer made again as version 4.1.0,
# packed by scripts/make-setup. Its wizard must name that version, in the
# design's form ("410"), on the welcome page and in the terms. Needs a
# display: run it through tests/win/with_display.sh.
#   carried_version.sh wizard_driver.exe OruServ.exe OruAdmin.exe WORK_FOLDER
set -euo pipefail
driver=$1
server=$2
admin=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
fail() { echo "carried version: FAIL: $1"; exit 1; }

makensis -V2 "-DORU_SERV=$server" "-DORU_ADMIN=$admin" "-DOUTFILE=$work/OruDemoSetup.exe" -DTARGET=amd64-unicode \
  -DVERSION=4.1.0 "$here/../../tools/demo/demo_installer.nsi"
"$here/../../scripts/make-setup" "$work/OruDemoSetup.exe" --arch x64 -o "$work/OruSetup.exe" | tee "$work/made"
grep -q "^make-setup: .* carries .*OruDemoSetup.exe, version '4.1.0'$" "$work/made" ||
  fail "make-setup did not name version 4.1.0"

bash "$here/wizard_e2e.sh" "$driver" "$work/OruSetup.exe" "$work/screenshots" --shows-version 410 ||
  fail "the wizard does not name the version it carries"
echo "carried version: the wizard names version 410 of the installer it carries"
