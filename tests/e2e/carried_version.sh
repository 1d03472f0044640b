#!/bin/bash
# The release engineer packs a product installer of another version than the
# demo one the build carries: the demo installer made again as version 4.1.0,
# packed by scripts/make-setup, with the package manager's manifests. Its
# wizard must name that version, in the design's form ("410"), on the welcome
# page and in the terms; its version resource must name the product at 4.1.0
# and the file at the project's version; the manifests must be valid against
# the official schemas (a broken one is not) and name the program as made.
# Needs a display: run it through tests/win/with_display.sh.
#   carried_version.sh wizard_driver.exe OruServ.exe OruAdmin.exe OBJDUMP WINDRES PROJECT_VERSION WORK_FOLDER
set -euo pipefail
driver=$1
server=$2
admin=$3
objdump=$4
windres=$5
project_version=$6
work=$7
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
fail() { echo "carried version: FAIL: $1"; exit 1; }

makensis -V2 "-DORU_SERV=$server" "-DORU_ADMIN=$admin" "-DOUTFILE=$work/OruDemoSetup.exe" -DTARGET=amd64-unicode \
  -DVERSION=4.1.0 "$here/../../tools/demo/demo_installer.nsi"
"$here/../../scripts/make-setup" "$work/OruDemoSetup.exe" --arch x64 -o "$work/OruSetup.exe" \
  --winget "$work/winget" --winget-url https://downloads.example.com/oru/4.1.0/OruSetup-x64.exe | tee "$work/made"
grep -q "^make-setup: .* carries .*OruDemoSetup.exe, version '4.1.0'$" "$work/made" ||
  fail "make-setup did not name version 4.1.0"

printf '4.1.0' >"$work/stated.version"
cmake "-DOBJDUMP=$objdump" "-DWINDRES=$windres" "-DFILE=$work/OruSetup.exe" -DFORMAT=pei-x86-64 -DSUBSYSTEM=2 \
  "-DVERSION=$project_version" "-DPRODUCT_VERSION_FILE=$work/stated.version" -P "$here/../win/check_pe.cmake" >/dev/null ||
  fail "the version resource does not name the product at 4.1.0 and the file at $project_version"

schemas=$here/../winget-schemas/1.9.0
grep -qF "make-setup: the winget manifests of $work/OruSetup.exe are in '$work/winget'" "$work/made" ||
  fail "make-setup did not say where the manifests are"
python3 "$here/check_winget_manifests.py" "$work/winget" "$work/OruSetup.exe" 4.1.0 x64 "$schemas" ||
  fail "the winget manifests do not describe the program made"
# The same check, shown a manifest winget would refuse.
cp -r "$work/winget" "$work/broken"
sed -i 's/^InstallerType: exe$/InstallerType: setup/' "$work/broken/"*.installer.yaml
! python3 "$here/check_winget_manifests.py" "$work/broken" "$work/OruSetup.exe" 4.1.0 x64 "$schemas" >/dev/null ||
  fail "the schemas let an unknown installer type through"

bash "$here/wizard_e2e.sh" "$driver" "$work/OruSetup.exe" "$work/screenshots" --shows-version 410 ||
  fail "the wizard does not name the version it carries"
echo "carried version: the wizard, the version resource and the winget manifests name 4.1.0 of the installer carried"
