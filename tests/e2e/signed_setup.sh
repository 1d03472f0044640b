#!/bin/bash
# The release engineer signs the setup program with scripts/make-setup --sign,
# here with a throw-away code-signing certificate whose password is in a file.
# Meanwhile another user watches every command line (ps): stand-ins for
# osslsigncode, openssl and cmake, first on PATH, record theirs, and what the
# run keeps under its TMPDIR, before running the real ones. The signature must
# verify against the certificate, the signed program must pass its payload
# check and show its wizard, the winget manifests written with it must name
# the signed program's hash, and the password must appear on no command line,
# in no output and in no file left behind or readable by others. Bad inputs
# fail before the build; a wrong password or a time-stamping server that
# cannot be reached fail with one line and leave no program. Without its
# signature, the signed program is the unsigned one. Needs a display:
# run it through tests/win/with_display.sh.
#   signed_setup.sh wizard_driver.exe INSTALLER WORK_FOLDER
set -euo pipefail
driver=$1
installer=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/spies" "$work/tmp" "$work/keys"
fail() { echo "signed setup: FAIL: $1"; exit 1; }

# A password that quoting must carry whole: quotes, a dollar sign, an option.
password="Senha d'Oru \"\$HOME\" -pass 42"
printf '%s\n' "$password" >"$work/keys/password"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Oru Throw-away Signing" \
  -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
  -keyout "$work/keys/key.pem" -out "$work/keys/certificate.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/keys/key.pem" -in "$work/keys/certificate.pem" -passout "file:$work/keys/password" \
  -out "$work/keys/certificate.pfx"

for name in osslsigncode openssl cmake; do ln -s "$here/spying_command.sh" "$work/spies/$name"; done

# make_setup NAME ARGUMENT...: scripts/make-setup --arch x64 -o WORK/NAME/OruSetup.exe
# under the spies; its output in WORK/NAME; returns its status.
make_setup() {
  local run=$work/$1
  shift
  mkdir -p "$run"
  PATH="$work/spies:$PATH" TMPDIR="$work/tmp" SPY_RECORD="$run/spied" \
    "$here/../../scripts/make-setup" --arch x64 -o "$run/OruSetup.exe" "$@" >"$run/stdout" 2>"$run/stderr" </dev/null
}

# refused NAME TEXT ARGUMENT...: make-setup fails with one error line holding
# TEXT, and leaves no program, nothing half-written and nothing in TMPDIR.
refused() {
  local name=$1 text=$2 run=$work/$1
  shift 2
  echo "--- $name"
  ! make_setup "$name" "$@" || fail "$name: make-setup succeeded"
  if [[ $(wc -l <"$run/stderr") -ne 1 ]] || ! grep -q "^make-setup: error: .*$text" "$run/stderr"; then
    cat "$run/stderr"
    fail "$name: not one error line about '$text'"
  fi
  [[ -z $(find "$run" -name 'OruSetup.exe*') ]] || fail "$name: left $(find "$run" -name 'OruSetup.exe*')"
  [[ -z $(find "$work/tmp" -mindepth 1) ]] || fail "$name: left $(find "$work/tmp" -mindepth 1)"
}

# before_the_build NAME: that run built nothing.
before_the_build() {
  ! grep -qs '^argv: cmake' "$work/$1/spied" || fail "$1: the inputs were checked after the build began"
}

refused no_certificate "cannot read the certificate" \
  "$installer" --sign "$work/keys/absent.pfx" --password-file "$work/keys/password"
before_the_build no_certificate
refused no_password_file "cannot read the password file" \
  "$installer" --sign "$work/keys/certificate.pfx" --password-file "$work/keys/absent"
before_the_build no_password_file
refused unknown_option "unknown option --signature" "$installer" --signature "$work/keys/certificate.pfx"
before_the_build unknown_option
printf 'not the password\n' >"$work/keys/wrong_password"
refused wrong_password "wrong password" \
  "$installer" --sign "$work/keys/certificate.pfx" --password-file "$work/keys/wrong_password"
before_the_build wrong_password

refused no_installer "no installer given; to pack the demo one, in .*: cmake --preset win32 && .*OruDemoSetup.exe$" \
  --sign "$work/keys/certificate.pfx" --password-file "$work/keys/password"
before_the_build no_installer

echo "--- signed"
make_setup signed "$installer" --sign "$work/keys/certificate.pfx" --password-file "$work/keys/password" \
  --winget "$work/signed/winget" --winget-url https://downloads.example.com/oru/OruSetup-x64.exe ||
  { cat "$work/signed/stderr"; fail "make-setup did not sign"; }
grep -qE "^make-setup: .*/OruSetup.exe carries .*, version '[0-9]+\.[0-9]+\.[0-9]+', signed$" "$work/signed/stdout" ||
  fail "make-setup did not name the installer's version: $(cat "$work/signed/stdout")"
program=$work/signed/OruSetup.exe
version=$(sed -n "s/^make-setup: .*, version '\([0-9.]*\)', signed$/\1/p" "$work/signed/stdout")
python3 "$here/check_winget_manifests.py" "$work/signed/winget" "$program" "$version" x64 \
  "$here/../winget-schemas/1.9.0" || fail "the winget manifests do not name the signed program"
grep -q '^argv: osslsigncode sign ' "$work/signed/spied" || fail "osslsigncode was not watched signing"
! grep -qF -- "$password" "$work/signed/spied" || fail "the password is on a command line"
! grep -qF -- "$password" "$work/signed/stdout" "$work/signed/stderr" || fail "the password is in make-setup's output"
! grep -q '^reachable' "$work/signed/spied" || fail "the run kept files other users can reach"
[[ -z $(find "$work/tmp" -mindepth 1) ]] || fail "the run left $(find "$work/tmp" -mindepth 1)"

osslsigncode verify -in "$program" -CAfile "$work/keys/certificate.pem" >"$work/signed/verify" 2>&1 ||
  { cat "$work/signed/verify"; fail "the signature does not verify against the certificate"; }
grep -q 'Subject: /CN=Oru Throw-away Signing' "$work/signed/verify" || fail "signed by someone else"
grep -q 'Text description: Oru - Programa de Instalacao$' "$work/signed/verify" || fail "the program's name is not signed"

# Anyone can check a published program against a build of its tag: without
# its signature it is the unsigned program, byte for byte.
make_setup unsigned "$installer" || { cat "$work/unsigned/stderr"; fail "make-setup did not build unsigned"; }
osslsigncode remove-signature -in "$program" -out "$work/signed/signature-removed.exe" >/dev/null ||
  fail "osslsigncode could not remove the signature"
cmp -s "$work/signed/signature-removed.exe" "$work/unsigned/OruSetup.exe" ||
  fail "without its signature, the signed program is not the unsigned one"

# The signature lies outside what the program checks of itself.
bash "$here/wizard_e2e.sh" "$driver" "$program" "$work/signed/screenshots" --startup ||
  fail "the signed program did not pass its payload check and show its wizard"

refused unreachable_timestamp "osslsigncode could not sign the program: .*127.0.0.1:9" \
  "$installer" --sign "$work/keys/certificate.pfx" --password-file "$work/keys/password" --timestamp http://127.0.0.1:9/
grep -q '^argv: osslsigncode sign .* -ts http://127.0.0.1:9/' "$work/unreachable_timestamp/spied" ||
  fail "the time-stamping server was not passed to osslsigncode"

echo "signed setup: signed and verified, its wizard showed, the password stayed private, every failure left nothing"
