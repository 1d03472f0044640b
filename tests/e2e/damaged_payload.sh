#!/bin/bash
# Copies of OruSetup.exe whose payload went wrong in one way each must refuse
# to run, with the damaged-program message and exit code; a copy repacked
# without a fault must still run, which shows that the repacking itself
# damages nothing; and a sound copy whose file is replaced by a damaged one
# once it runs installs what it carries. Needs a display: run it through
# tests/win/with_display.sh.
#   damaged_payload.sh wizard_driver.exe OruSetup.exe replace_resource.exe oru-pack PAYLOAD_RECORD WORK_FOLDER
set -euo pipefail
driver=$1
program=$2
replace=$3
pack=$4
record=$5
work=$6
source "$(dirname "$0")/desktop.sh"
rm -rf "$work" && mkdir -p "$work"
"$pack" unpack "$record" "$work/installer.exe" >/dev/null
size=$(stat -c %s "$work/installer.exe")
# The input the block codec codes into one block.
chunk=32781

# Puts installer into the copy as a consistently rebuilt record: the record's
# own checksum and its chunks' match it, as a packer's fault would leave them.
repack() {
  local installer=$1 copy=$2
  "$pack" pack "$installer" "$copy.rec" --name setup_oru_.exe >/dev/null
  sha256sum "$copy.rec" | head -c 64 >"$copy.sha256"
  split -b 1048576 --filter='sha256sum | head -c 64' "$copy.rec" >"$copy.chunks"
  timeout 60 "$WINE" "$replace" "$(windows_path "$copy")" PAYLOAD "$(windows_path "$copy.rec")" \
    PAYLOAD_SHA256 "$(windows_path "$copy.sha256")" PAYLOAD_CHUNKS "$(windows_path "$copy.chunks")"
}

# One byte of the file changed, at offset.
change_byte() {
  local file=$1 offset=$2 old
  old=$(od -An -tu1 -j "$offset" -N1 "$file" | tr -d ' ')
  printf "\\$(printf %03o $(((old + 1) % 256)))" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

# case                     wizard_driver's expectation
cases=(
  "record_byte_changed     --damaged"
  "last_block_lost         --damaged"
  "installer_byte_changed  --damaged"
  "repacked_unchanged      --install C:\\Oru"
)
for entry in "${cases[@]}"; do
  read -r name expect folder <<<"$entry"
  copy=$work/$name/OruSetup.exe
  mkdir -p "$work/$name"
  cp "$program" "$copy"
  case $name in
    record_byte_changed)
      # The record ends with its file name, stored as it is.
      offset=$(LC_ALL=C grep -obUa 'setup_oru_.exe' "$copy" | head -1 | cut -d: -f1)
      [[ -n $offset ]] || { echo "FAIL: the payload record was not found in the program"; exit 1; }
      change_byte "$copy" "$offset" ;;
    last_block_lost)
      # What a record that lost its last block decodes to.
      head -c $(((size - 1) / chunk * chunk)) "$work/installer.exe" >"$work/$name/installer.exe"
      repack "$work/$name/installer.exe" "$copy" ;;
    installer_byte_changed)
      cp "$work/installer.exe" "$work/$name/installer.exe"
      change_byte "$work/$name/installer.exe" $((size / 2))
      repack "$work/$name/installer.exe" "$copy" ;;
    repacked_unchanged)
      repack "$work/installer.exe" "$copy" ;;
  esac
  echo "--- $name: expecting $expect"
  bash "$(dirname "$0")/wizard_e2e.sh" "$driver" "$copy" "$work/$name/screenshots" "$expect" ${folder:+"$folder"} ||
    { echo "FAIL: $name"; exit 1; }
  if [[ $expect == --install ]] && ! grep -q '^outcome=finished' <(tr -d '\r' <"$work/$name/screenshots/driver.log"); then
    echo "FAIL: $name: the installation did not finish"
    exit 1
  fi
done
# The program reads its payload through its file where it can; the file at
# its path may not be the one running, and is no reason to refuse a sound
# payload.
name=path_replaced
mkdir -p "$work/$name"
cp "$program" "$work/$name/OruSetup.exe"
echo "--- $name: expecting --install, the file at its path replaced by a damaged copy once it runs"
bash "$(dirname "$0")/wizard_e2e.sh" "$driver" "$work/$name/OruSetup.exe" "$work/$name/screenshots" --install 'C:\Oru' \
  --replaced-by "$(windows_path "$work/record_byte_changed/OruSetup.exe")" || { echo "FAIL: $name"; exit 1; }
grep -q '^outcome=finished' <(tr -d '\r' <"$work/$name/screenshots/driver.log") ||
  { echo "FAIL: $name: the installation did not finish"; exit 1; }
echo "damaged payload: every fault refused, the unchanged repack ran, a replaced file changed nothing"
