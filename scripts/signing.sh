# Authenticode signing for scripts/make-setup: source it; it uses make-setup's
# fail(). The certificate's password reaches openssl and osslsigncode only
# through a private file (0600 in a 0700 folder, removed on exit) whose name
# is on their command lines, never as an argument: every user can read the
# command lines of every process (ps, /proc).

# What the UAC prompt shows as the program's name. osslsigncode stores it as
# an IA5String, which holds ASCII only: the application title's accented
# letters would come out garbled, so they are left off.
signing_program_name="Oru - Programa de Instalacao"
signing_certificate=""
signing_folder=""
signing_password=""

# signing_take_password CERT PASSWORD_FILE: the password is the file's first
# line; without a file, it is asked for when stdin is a terminal, otherwise
# there is none.
signing_take_password() {
  local source=$2 text=""
  [[ -f $1 && -r $1 ]] || fail "cannot read the certificate '$1'"
  signing_certificate=$(realpath "$1")
  if [[ -n $source ]]; then
    # head, not a redirection: the file may be a pipe (<(pass show ...)).
    text=$(head -n 1 -- "$source" 2>/dev/null) || fail "cannot read the password file '$source'"
    text=${text%$'\r'}
  elif [[ -t 0 ]]; then
    read -rs -p "Password for $signing_certificate (empty if none): " text
    echo >&2
  fi
  signing_folder=$(mktemp -d "${TMPDIR:-/tmp}/make-setup.XXXXXXXX")
  signing_password=$signing_folder/password
  (umask 077 && printf '%s' "$text" >"$signing_password")
}

# Before the long build: whether the password opens the certificate.
signing_check_password() {
  # Certificates exported by older Windows need OpenSSL 3's legacy ciphers.
  signing_opens || signing_opens -legacy || {
    [[ -s $signing_password ]] || fail "cannot open the certificate '$signing_certificate' without a password" \
      "(give one with --password-file)"
    fail "cannot open the certificate '$signing_certificate': wrong password, or not a PKCS#12 (.pfx) file"
  }
}

signing_opens() {
  local password=(-passin pass:)
  [[ ! -s $signing_password ]] || password=(-passin "file:$signing_password")
  openssl pkcs12 "$@" -in "$signing_certificate" -noout "${password[@]}" >/dev/null 2>&1
}

# signing_sign IN OUT TIMESTAMP_URL: OUT is IN signed (and time-stamped when
# a URL is given).
signing_sign() {
  local arguments=(sign -pkcs12 "$signing_certificate" -h sha256 -n "$signing_program_name")
  [[ ! -s $signing_password ]] || arguments+=(-readpass "$signing_password")
  [[ -z $3 ]] || arguments+=(-ts "$3")
  local output
  # Older osslsigncode (Debian 12's 2.5) writes its errors to stdout; the
  # reason is the first line that is not progress.
  output=$(osslsigncode "${arguments[@]}" -in "$1" -out "$2" 2>&1 </dev/null) ||
    fail "osslsigncode could not sign the program: $(grep -v -m 1 -e '^$' -e '^Connecting to ' <<<"$output")"
}

signing_cleanup() {
  [[ -z $signing_folder ]] || rm -rf -- "$signing_folder"
}
