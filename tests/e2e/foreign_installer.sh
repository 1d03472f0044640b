#!/bin/bash
# The release engineer's path with an installer no one here wrote: NSIS's own
# example installer (from Debian's nsis-doc), packed by scripts/make-setup and
# installed through the wizard. That installer knows none of the setup's
# options, so it shows its pages and the driver walks them. Needs a display:
# run it through tests/win/with_display.sh.
#   foreign_installer.sh wizard_driver.exe WORK_FOLDER
set -euo pipefail
driver=$1
work=$2
: "${WINE:?}" "${WINEPREFIX:?}"
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"

cp /usr/share/doc/nsis/Examples/example2.nsi "$work/"
(cd "$work" && makensis -V2 "-XTarget amd64-unicode" example2.nsi)
"$here/../../scripts/make-setup" "$work/example2.exe" --arch x64 -o "$work/OruSetup.exe" | tee "$work/made"
# The example states no version in a version resource.
grep -q "^make-setup: .* carries .*example2.exe, which states no version$" "$work/made" ||
  { echo "foreign installer: FAIL: make-setup named a version"; exit 1; }

installed="$WINEPREFIX/drive_c/Program Files/Example2"
rm -rf "$installed"
timeout 60 "$WINE" reg delete 'HKLM\Software\NSIS_Example2' /f >/dev/null 2>&1 || true

bash "$here/wizard_e2e.sh" "$driver" "$work/OruSetup.exe" "$work/screenshots" --foreign "Example2 Setup"

fail() { echo "foreign installer: FAIL: $1"; exit 1; }
cmp -s "$work/example2.nsi" "$installed/example2.nsi" || fail "the installer did not put its file in place"
[[ -f $installed/uninstall.exe ]] || fail "the installer did not write its uninstaller"
timeout 60 "$WINE" reg query 'HKLM\Software\NSIS_Example2' /v Install_Dir 2>/dev/null | tr -d '\r' |
  grep -q 'C:\\Program Files\\Example2' || fail "the installer did not record its folder"
echo "foreign installer: installed through the setup program"
