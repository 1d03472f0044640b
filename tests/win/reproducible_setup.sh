#!/bin/bash
# Anyone who builds a tag gets the published program's bytes. The shipped
# program, as scripts/make-setup makes it with the demo installer, is built
# here and in a copy of the tree in another folder, later, under another
# umask, time zone and locale and without the compiler cache: the programs
# and their debug files must be the same bytes, the program must carry no
# debug section but a link to its debug file, and neither may hold the path
# of either tree.
#   reproducible_setup.sh WORK_FOLDER OBJDUMP
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project=$(cd "$here/../.." && pwd)
mkdir -p "$1" && work=$(cd "$1" && pwd)
objdump=$2
fail() { echo "reproducible setup: FAIL: $*"; exit 1; }

# build TREE OUT: the demo installer, then the setup program carrying it.
build() {
  (cd "$1" && cmake --preset win32 >/dev/null && cmake --build --preset win32 --target demo_installer >/dev/null &&
    scripts/make-setup build/win32/tools/demo/OruDemoSetup.exe -o "$2" >/dev/null)
}

copy=$work/elsewhere/another/oru
rm -rf "$work/elsewhere" "$work/here" "$work/there" && mkdir -p "$copy" "$work/here" "$work/there"
(cd "$project" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) | tar -xf - -C "$copy"

build "$project" "$work/here/OruSetup-x86.exe" || fail "the build here failed"
(umask 077 && CCACHE_DISABLE=1 TZ=Pacific/Kiritimati LC_ALL=C build "$copy" "$work/there/OruSetup-x86.exe") ||
  fail "the build in another folder failed"

for file in OruSetup-x86.exe OruSetup-x86.exe.debug; do
  [[ -s $work/here/$file && -s $work/there/$file ]] || fail "make-setup did not place $file"
  here_sum=$(sha256sum <"$work/here/$file") there_sum=$(sha256sum <"$work/there/$file")
  [[ $here_sum == "$there_sum" ]] ||
    fail "$file differs in $(cmp -l "$work/here/$file" "$work/there/$file" | wc -l) bytes between the two folders"
  for tree in "$project" "$copy"; do
    ! grep -qaF "$tree" "$work/here/$file" || fail "$file holds the path $tree"
  done
done
sections=$("$objdump" -h "$work/here/OruSetup-x86.exe")
! grep -q ' \.debug_' <<<"$sections" || fail "the program carries debug sections"
grep -q ' \.gnu_debuglink ' <<<"$sections" || fail "the program has no link to its debug file"
echo "reproducible setup: the same $(stat -c %s "$work/here/OruSetup-x86.exe") bytes from two folders," \
  "sha256 $(sha256sum <"$work/here/OruSetup-x86.exe" | cut -c1-16)…"
