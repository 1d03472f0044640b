#!/bin/bash
# scripts/make-setup run as root on a build server, its output named in a
# shared folder like /tmp where nobody plants links and makes folders, before
# the build or while it runs (MAKE_SETUP_BEFORE_PLACING stages the moves
# between the build and the placing): links are followed only as the kernel's
# protected_symlinks rule would, whatever the machine's fs.protected_symlinks
# says, and nobody's folders are not written into. The target, a 0600 file in
# a root-only folder, stays as it was; the engineer's own links are written
# through.
#   planted_links.sh INSTALLER WORK_FOLDER
set -euo pipefail
installer=$1
work=$(realpath -m -- "$2")
here=$(cd "$(dirname "$0")" && pwd)
make_setup=$here/../../scripts/make-setup
fail() { echo "planted links: FAIL: $*"; exit 1; }
if [[ $EUID != 0 ]]; then
  echo "planted links: SKIPPED: planting links as another user needs root"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work" && chmod 711 "$work"
secret=$work/secret shared=$work/shared
mkdir -m 700 "$secret" && mkdir -m 1777 "$shared"
(umask 077 && echo "root's own" >"$secret/OruSetup.exe")
as_nobody() { su nobody -s /bin/sh -c "$1"; }
untouched() {
  [[ $(<"$secret/OruSetup.exe") == "root's own" && $(stat -c %a "$secret/OruSetup.exe") == 600 ]] ||
    fail "$1 changed root's file"
  [[ $(ls -A "$secret") == OruSetup.exe ]] || fail "$1 made a file in the root-only folder"
}
# refused OUTPUT REASON [MOVE]: make-setup -o OUTPUT, with nobody's MOVE made
# after the build, fails in one line giving REASON and writes nothing.
refused() {
  ! MAKE_SETUP_BEFORE_PLACING=${3:+"su nobody -s /bin/sh -c $(printf %q "$3")"} \
    "$make_setup" "$installer" --arch x64 -o "$shared/$1" >/dev/null 2>"$work/err" || fail "-o $1 was written"
  [[ $(wc -l <"$work/err") == 1 ]] && grep -qi "$2" "$work/err" || fail "-o $1: $(cat "$work/err")"
  untouched "-o $1"
}

# Links there before the build: to the file, a dangling one, a folder on the way.
as_nobody "ln -s '$secret/OruSetup.exe' '$shared/to-file' && ln -s '$secret/new.exe' '$shared/dangling' &&
           ln -s '$secret' '$shared/to-folder'"
for output in to-file dangling to-folder/OruSetup.exe; do
  refused "$output" "Not following the symbolic link"
done
# Made while it builds: a link to the root-only folder where OUT's folder was
# to be made, and nobody's own folder there, where it could then swap the
# program for its own.
refused rel/OruSetup.exe "Not following the symbolic link" "ln -s '$secret' '$shared/rel'"
refused rel2/OruSetup.exe "Not writing through the folder .* of user" "mkdir '$shared/rel2'"
[[ -z $(ls -A "$shared/rel2") ]] || fail "the program was written into nobody's folder"

# The partial file's name, where whatever lay under it would be written through.
as_nobody "ln -s '$secret/OruSetup.exe' '$shared/OruSetup.exe.oru-pack-partial'"
"$make_setup" "$installer" --arch x64 -o "$shared/OruSetup.exe" >/dev/null || fail "make-setup did not make the program"
untouched "a link planted as the partial file"
cmp -s "$shared/OruSetup.exe" "$here/../../build/make-setup-x64/src/app/OruSetup.exe" || fail "the program is not the one built"

# The engineer's own link in the same folder leads the program into the
# root-only folder; the link stays.
ln -s "$secret/new.exe" "$shared/roots"
"$make_setup" "$installer" --arch x64 -o "$shared/roots" >/dev/null || fail "make-setup refused root's own link"
[[ -L $shared/roots ]] && cmp -s "$secret/new.exe" "$shared/OruSetup.exe" || fail "root's link was not written through"
[[ -z $(find "$work" -name '*.oru-pack-partial') ]] || fail "a partial file was left"
echo "planted links: nobody's links and folders refused, before the build and during it; root's own written through"
