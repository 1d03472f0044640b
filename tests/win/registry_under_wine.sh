#!/bin/bash
# The registry accessor over Wine's registry: values written with wine reg
# under a key of the test's own are read back by the probe, and what the probe
# creates and writes is read back with wine reg. The accessor works in the
# 32-bit view, where a 32-bit installer records its entry, also from this
# 64-bit build: wine reg names that view's key, under Wow6432Node, and a key
# of the same name in the 64-bit view stays unseen.
set -euo pipefail
: "${WINE:?}" "${WINEPREFIX:?}"
# Wine reads the command lines of wine reg and the probe in the locale's
# character set; the accented text below is written in UTF-8.
export LC_ALL=C.UTF-8
probe=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
# Wine's reg has been seen to fail now and then on a loaded machine, saying
# nothing: a failure says what it was given and answered, and is tried once
# more, since what is tested is the probe, not reg. Its stderr goes to a file:
# a wineserver it starts would hold a pipe open until it ends.
wine_reg() {
  local output status=0
  output=$(timeout 60 "$WINE" reg "$@" 2>reg-errors) || status=$?
  if ((status != 0)); then
    echo "wine reg $* failed with $status: ${output//$'\r'/} $(<reg-errors); trying again" >&2
    sleep 1
    status=0
    output=$(timeout 60 "$WINE" reg "$@" 2>reg-errors) || status=$?
  fi
  printf '%s\n' "${output//$'\r'/}"
  return "$status"
}
root='HKLM\Software\Wow6432Node\OruRegistryTest'
root64='HKLM\Software\OruRegistryTest'
key='\Software\OruRegistryTest' # the same key as the accessor names it
remove_key() {
  local view
  for view in "$root" "$root64"; do timeout 60 "$WINE" reg delete "$view" /f >/dev/null 2>&1 || true; done
}
remove_key
trap remove_key EXIT

# NAME TYPE DATA
while read -r name type data; do
  wine_reg add "$root" /v "$name" /t "$type" /d "$data" /f >/dev/null
done <<'EOF'
Text REG_SZ C:\Oru Sistemas\Servidor
Accented REG_SZ Instalação concluída
Empty REG_SZ
Expand REG_EXPAND_SZ %SystemRoot%\x
Binary REG_BINARY 0102
One REG_DWORD 1
Zero REG_DWORD 0
Seven REG_DWORD 7
EOF
wine_reg add "$root64" /v Only64 /t REG_SZ /d 'the 64-bit view' /f >/dev/null
# Data that wine reg add cannot write: the exact bytes of a text with a NUL
# inside, a text without its closing NUL, and a REG_DWORD of one byte. The
# file is UTF-16 as regedit writes it: wine reg reads a text's bytes from an
# 8-bit file as ANSI characters.
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >values.reg <<'EOF'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Wow6432Node\OruRegistryTest]
"InnerNul"=hex(1):61,00,62,00,00,00,63,00,00,00
"Unterminated"=hex(1):61,00,62,00
"ShortDword"=hex(4):01
EOF
wine_reg import values.reg >/dev/null

# What the probe must print; the words before "->" are its arguments.
expected=$(
  cat <<EOF
read-string $key Text -> "C:\Oru Sistemas\Servidor"
read-string $key Accented -> "Instalação concluída"
read-string $key Empty -> ""
read-string $key Missing -> ""
read-string $key Only64 -> ""
read-string $key Expand -> "%SystemRoot%\x"
read-string $key InnerNul -> "ab"
read-string $key Unterminated -> "ab"
read-string $key Binary -> error
read-string $key One -> error
read-string $key\\Missing Text -> ""
read-bool $key One -> 1
read-bool $key Zero -> 0
read-bool $key Seven -> 1
read-bool $key Text -> error
read-bool $key ShortDword -> error
read-bool $key Missing -> error
read-bool $key\\Missing One -> error
key-exists $key -> yes
key-exists $key\\Missing -> no
write-bool $key\\Created On 1 -> error
key-exists $key\\Created -> no
create-key $key\\Created -> ok
key-exists $key\\Created -> yes
write-bool $key\\Created On 1 -> ok
write-bool $key\\Created Off 0 -> ok
read-bool $key\\Created On -> 1
read-bool $key\\Created Off -> 0
EOF
)
arguments=()
while read -r line; do
  read -ra words <<<"${line%% -> *}"
  arguments+=("${words[@]}")
done <<<"$expected"

actual=$(timeout 60 "$WINE" "$probe" "${arguments[@]}" | tr -d '\r') || fail "the probe ended with status $?"
diff <(echo "$expected") <(echo "$actual") >&2 || fail "the probe's answers differ (< expected, > probe)"

# What the probe wrote, as wine reg sees it.
written=$(wine_reg query "$root\\Created" | awk '/REG_/ { print $1, $2, $3 }' | sort)
[[ $written == $'Off REG_DWORD 0x0\nOn REG_DWORD 0x1' ]] || fail "the written values: $written"

echo "registry accessor under Wine: all checks passed"
