# Where scripts/make-setup writes its program: source it; it uses make-setup's
# fail() and shown(). make-setup runs as root on build servers, so a link that
# another user planted in a folder like /tmp must not lead its output over a
# file of root's. The links on the way are followed here, each checked first
# as the kernel's protected_symlinks rule checks it, whatever the machine's
# fs.protected_symlinks says: the output is then renamed onto a path with no
# link left on it, which the kernel would not check.

# output_resolve PATH: sets output_path to PATH made whole, its links followed.
output_resolve() {
  local rest=$1 done="" name leads_to
  local -i links=0
  [[ $rest == /* ]] || rest=$PWD/$rest
  while [[ -n $rest ]]; do
    name=${rest%%/*}
    if [[ $rest == */* ]]; then rest=${rest#*/}; else rest=""; fi
    case $name in
      "" | .) continue ;;
      # What is resolved holds no link, so its parent is found by name.
      ..) done=${done%/*}; continue ;;
    esac
    if [[ ! -L $done/$name ]]; then
      done=$done/$name
      continue
    fi
    ((++links <= 40)) || fail "cannot write $(shown "$1"): too many levels of symbolic links"
    output_refuse_planted "$done/$name" "${done:-/}" "$1"
    # The x keeps the trailing line breaks a name may end with.
    leads_to=$(readlink -- "$done/$name" && echo x) || fail "cannot read the symbolic link $(shown "$done/$name")"
    leads_to=${leads_to%$'\nx'}
    [[ $leads_to != /* ]] || done=""
    rest=$leads_to/$rest
  done
  output_path=${done:-/}
}

# output_refuse_planted LINK FOLDER PATH: in a sticky folder that others may
# write to (world- or group-writable), LINK is followed only when it belongs
# to the user running make-setup or to the folder's owner.
output_refuse_planted() {
  local folder link_owner
  folder=$(stat -L -c '%a %u' -- "$2") && link_owner=$(stat -c %u -- "$1") ||
    fail "cannot write $(shown "$3"): cannot examine the symbolic link $(shown "$1")"
  local -i mode=8#${folder% *} folder_owner=${folder#* }
  ((!(mode & 01000) || !(mode & 022) || link_owner == EUID || link_owner == folder_owner)) && return
  fail "cannot write $(shown "$3"): not following the symbolic link $(shown "$1") of user $link_owner:" \
    "in a sticky folder that others may write to, only the links of this user or of the folder's owner are followed"
}
