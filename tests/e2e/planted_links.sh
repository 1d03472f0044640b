#!/bin/bash
# scripts/make-setup run as root on a build server, its output named in a
# shared folder like /tmp where nobody planted links: they are followed only
# as the kernel's protected_symlinks rule would, whatever the machine's
# fs.protected_symlinks says. The target, a 0600 file in a root-only folder,
# stays as it was; the engineer's own links are written through.
#   planted_links.sh INSTALLER WORK_FOLDER
set -euo pipefail
installer=$1
work=$2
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
(umask 077 && echo "root's own" >"$secret/file")
as_nobody() { su nobody -s /bin/sh -c "$1"; }
untouched() {
  [[ $(<"$secret/file") == "root's own" && $(stat -c %a "$secret/file") == 600 ]] || fail "$1 changed the file"
  [[ $(ls -A "$secret") == file ]] || fail "$1 made a file in the root-only folder"
}

# Refused before anything is built: a link to the file, a dangling one, a
# folder on the way.
as_nobody "ln -s '$secret/file' '$shared/to-file' && ln -s '$secret/new.exe' '$shared/dangling' &&
           ln -s '$secret' '$shared/to-folder'"
for output in to-file dangling to-folder/OruSetup.exe; do
  ! "$make_setup" "$installer" --arch x64 -o "$shared/$output" >/dev/null 2>"$work/err" ||
    fail "-o $output was written"
  [[ $(wc -l <"$work/err") == 1 ]] && grep -q "not following the symbolic link" "$work/err" ||
    fail "-o $output: $(cat "$work/err")"
  untouched "-o $output"
done

# The partial file: where make-setup once wrote OUT.partial, through
# whatever lay under that name.
as_nobody "ln -s '$secret/file' '$shared/OruSetup.exe.partial'"
"$make_setup" "$installer" --arch x64 -o "$shared/OruSetup.exe" >/dev/null || fail "make-setup did not make the program"
untouched "a link planted as the partial file"
cmp -s "$shared/OruSetup.exe" "$here/../../build/make-setup-x64/src/app/OruSetup.exe" || fail "the program is not the one built"

# The engineer's own link in the same folder leads the program into the
# root-only folder; the link stays.
ln -s "$secret/OruSetup.exe" "$shared/roots"
"$make_setup" "$installer" --arch x64 -o "$shared/roots" >/dev/null || fail "make-setup refused root's own link"
[[ -L $shared/roots ]] && cmp -s "$secret/OruSetup.exe" "$shared/OruSetup.exe" || fail "root's link was not written through"
[[ -z $(find "$work" -name '.make-setup.*') ]] || fail "a partial folder was left"
echo "planted links: nobody's links refused, root's own written through"
