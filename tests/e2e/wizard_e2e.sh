#!/bin/bash
# The real OruSetup.exe under Wine, driven through its window by
# wizard_driver.exe on a Wine virtual desktop. Screenshots of each page land
# in OUTPUT_FOLDER as PNG. Needs a display: run it through
# tests/win/with_display.sh.
#   wizard_e2e.sh wizard_driver.exe OruSetup.exe OUTPUT_FOLDER [wizard_driver option...]
set -euo pipefail
driver=$1
program=$2
out=$3
source "$(dirname "$0")/desktop.sh"
rm -rf "$out" && mkdir -p "$out"
# Nothing of an earlier run may pass for this one's installation.
rm -rf "$WINEPREFIX/drive_c/Oru" "$WINEPREFIX/drive_c/Pasta com espaços" "$WINEPREFIX/drive_c/Admin Oru" \
  "$WINEPREFIX/drive_c/Oru Demorado" "$WINEPREFIX/drive_c/Oru Silencioso" "$WINEPREFIX/drive_c/Oru Falha" \
  "$WINEPREFIX/drive_c/Oru Nunca" "$WINEPREFIX/drive_c/Oru Progresso" "$WINEPREFIX/drive_c/Oru Teclado" \
  "$WINEPREFIX/drive_c/Oru Inno" \
  "$WINEPREFIX/drive_c/Oru NSIS Teste" "$WINEPREFIX/drive_c/Oru MSI" "$WINEPREFIX/drive_c/Oru Traco" \
  "$WINEPREFIX/drive_c/Lojas" "$WINEPREFIX/drive_c/Oru Colado" "$WINEPREFIX/drive_c/Oru Barra" \
  "$WINEPREFIX/drive_c/Oru Dupla" "$WINEPREFIX/drive_c/Oru Reinicio" "$WINEPREFIX/drive_c/Oru Sem Firewall" \
  "$WINEPREFIX/drive_c/Oru Fechada" "$WINEPREFIX/drive_c/Oru Aberta" "$WINEPREFIX/drive_c/Oru Concha" \
  "$WINEPREFIX/drive_c/Oru Ciclo" "$WINEPREFIX/drive_c/Oru Antigo" "$WINEPREFIX/drive_c/Oru Desfecho"
# The drive and the share the refusals name are not on this PC: Wine maps a
# drive by a link in dosdevices, and a share by a folder under dosdevices/unc.
rm -rf "$WINEPREFIX/dosdevices/q:" "$WINEPREFIX/dosdevices/q::" "$WINEPREFIX/dosdevices/unc/oru-no-host"
# A run killed part-way leaves its private temporary folder; this run must
# show that it leaves none of its own.
find "$WINEPREFIX/drive_c/users" "$WINEPREFIX/drive_c/windows/temp" -maxdepth 5 -type d -name 'oru-setup-*' -prune \
  -exec rm -rf {} +
# Nor may an earlier run's remembered installation.
for entry in Oru_is1 Oru; do
  for view in 32 64; do
    timeout 60 "$WINE" reg delete "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$entry" \
      /reg:$view /f >/dev/null 2>&1 || true
  done
done
# The stand-in programs the installer puts in place say here what happens to them.
export ORU_DEMO_LOG
ORU_DEMO_LOG="$(realpath "$out")/demo.log"
: >"$ORU_DEMO_LOG"
# A product started with the desktop user's token gets that user's own
# environment, not the setup's: the variable is the user's there too.
timeout 60 "$WINE" reg add 'HKCU\Environment' /v ORU_DEMO_LOG /d "$ORU_DEMO_LOG" /f >/dev/null

# Left in the prefix, the value would send other tests' stand-ins here.
forget_demo_log() {
  timeout 60 "$WINE" reg delete 'HKCU\Environment' /v ORU_DEMO_LOG /f >/dev/null 2>&1 || true
  end_wine
}
trap forget_demo_log EXIT
on_desktop "$out/driver.log" "$(windows_path "$driver")" "$(windows_path "$program")" "$(windows_path "$out")" \
  "${@:4}" || true
pictures_to_png "$out"
passed "wizard end-to-end" "$out/driver.log"
echo "wizard end-to-end: all checks passed; screenshots in $out"
