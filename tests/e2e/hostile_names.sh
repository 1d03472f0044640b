#!/bin/bash
# Installer names that a shell would run, given to the build as a release
# engineer gives them, as root on a build server: each one is packed (the
# record unpacks to that installer's own bytes) or refused with one line, and
# none runs anything: each would make a file named CANARY, which must not
# appear. The names go through the real CMake configure and packing step, in a
# build folder of the test's own, and one of them through scripts/make-setup
# from end to end.
#   hostile_names.sh WORK_FOLDER
set -euo pipefail
mkdir -p "$1" && work=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
project=$(cd "$here/../.." && pwd)
fail() { echo "hostile names: FAIL: $*"; exit 1; }
names=$work/names
rm -rf "$names" && mkdir -p "$names"
no_canary() { [[ -z $(find "$work" "$project/build" -name CANARY -print -quit 2>/dev/null) ]] || fail "$1 ran a command"; }
# Each installer holds its own name, so that packing another file shows.
installer() { printf 'MZ%s' "$1" >"$names/$1"; }

packed=('setup`touch CANARY`.exe' 'setup$(touch CANARY).exe' 'setup & touch CANARY &.exe' "it's \"quoted\".exe"
        'with spaces.exe' '-leading.exe' 'instalação Ôru.exe' 'dollar$HOME${HOME}.exe' 'colon:hash#.exe')
refused=('setup;touch CANARY;.exe' 'setup|touch CANARY.exe' $'setup\ntouch CANARY\n.exe' 'setup$<1:x>.exe')

build=$work/build
configure() { (cd "$project" && cmake --preset win64 -B "$build" "$@"); }
for name in "${packed[@]}"; do
  installer "$name"
  configure -DORU_PRODUCT_INSTALLER="$names/$name" >/dev/null
  ninja -C "$build" src/app/payload.rec >/dev/null || fail "$(printf %q "$name") was not packed"
  no_canary "$(printf %q "$name")"
  "$build/host/oru-pack" unpack "$build/src/app/payload.rec" "$work/unpacked"
  cmp -s -- "$work/unpacked" "$names/$name" || fail "$(printf %q "$name"): the record holds other bytes"
  [[ $(<"$build/src/app/installer.sha256") == $(sha256sum <"$names/$name" | cut -c1-64) ]] ||
    fail "$(printf %q "$name"): the installer's checksum is another file's"
done
for name in "${refused[@]}"; do
  installer "$name"
  ! configure -DORU_PRODUCT_INSTALLER="$names/$name" >/dev/null 2>"$work/err" ||
    fail "$(printf %q "$name") was accepted by CMake"
  # CMake wraps its message's lines.
  tr -s ' \n' ' ' <"$work/err" | grep -q "which the build cannot carry" || fail "$(printf %q "$name"): $(cat "$work/err")"
  no_canary "$(printf %q "$name")"
done

# make-setup refuses before building, in one line, what the build cannot
# carry, and a name that reads as an option.
for name in "${refused[@]}" 'back\slash.exe' '-leading.exe'; do
  installer "$name"
  (cd "$names" && ! "$project/scripts/make-setup" "$name" --arch x64 -o "$work/refused.exe" >/dev/null 2>"$work/err") ||
    fail "make-setup took $(printf %q "$name")"
  [[ $(wc -l <"$work/err") == 1 && $(<"$work/err") == "make-setup: error: "* ]] ||
    fail "make-setup $(printf %q "$name"): not one error line: $(cat "$work/err")"
  [[ ! -e $work/refused.exe ]] || fail "make-setup $(printf %q "$name") wrote a program"
  no_canary "make-setup $(printf %q "$name")"
done

# From end to end, as the release engineer runs it.
name='setup`touch CANARY`$(touch CANARY) & ção "x".exe'
installer "$name"
(cd "$names" && "$project/scripts/make-setup" "./$name" --arch x64 -o "$work/OruSetup.exe" >/dev/null) ||
  fail "make-setup did not pack $(printf %q "$name")"
no_canary "make-setup"
made=$project/build/make-setup-x64
"$made/host/oru-pack" unpack "$made/src/app/payload.rec" "$work/unpacked"
cmp -s -- "$work/unpacked" "$names/$name" || fail "make-setup: the record holds other bytes"
cmp -s "$made/src/app/OruSetup.exe" "$work/OruSetup.exe" || fail "make-setup: the program is not the one built"
echo "hostile names: ${#packed[@]} packed, ${#refused[@]} refused by CMake, make-setup packed one and refused 6; nothing ran"
