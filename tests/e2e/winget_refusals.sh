#!/bin/bash
# The release engineer asks scripts/make-setup for winget manifests without a
# download address, or with one the manifests would carry wrongly: each is
# refused with one line before anything is built, and nothing is written.
#   winget_refusals.sh WORK_FOLDER
set -euo pipefail
work=$1
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
fail() { echo "winget refusals: FAIL: $1"; exit 1; }
# Read, never run: the refusals come first.
printf 'MZ' >"$work/OruProduct.exe"
site=https://downloads.example.com

# refused NAME TEXT OPTION...: make-setup, given the installer and OPTIONs,
# fails with one error line holding TEXT and writes neither program nor manifests.
refused() {
  local name=$1 text=$2
  shift 2
  echo "--- $name"
  if "$here/../../scripts/make-setup" "$work/OruProduct.exe" --arch x64 -o "$work/out/OruSetup.exe" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" </dev/null; then
    fail "$name: make-setup went on"
  fi
  if [[ $(wc -l <"$work/$name.err") -ne 1 ]] || ! grep -qF -- "$text" "$work/$name.err"; then
    cat "$work/$name.err"
    fail "$name: not one error line about '$text'"
  fi
  [[ ! -e $work/out && ! -e $work/winget ]] || fail "$name: wrote $(ls -d "$work/out" "$work/winget" 2>/dev/null)"
}

refused no_address "--winget needs --winget-url" --winget "$work/winget"
refused address_alone "--winget-url needs --winget" --winget-url "$site/OruSetup.exe"
refused no_value "--winget-url needs a value" --winget "$work/winget" --winget-url
refused plain_http "https address" --winget "$work/winget" --winget-url http://downloads.example.com/OruSetup.exe
refused no_host "https address" --winget "$work/winget" --winget-url https://
refused space "https address" --winget "$work/winget" --winget-url "$site/Oru Setup.exe"
# What would close the quoted value and add a key of its own, if it were not quoted.
refused quote "https address" --winget "$work/winget" --winget-url "$site/OruSetup.exe\"
InstallerType: msi"
refused line_break "https address" --winget "$work/winget" --winget-url $'https://downloads.example.com/\nOruSetup.exe'
refused backslash "https address" --winget "$work/winget" --winget-url "$site/Oru\\Setup.exe"
echo "winget refusals: each refused with one line, nothing written"
