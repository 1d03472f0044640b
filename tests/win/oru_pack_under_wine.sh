#!/bin/bash
# oru-pack.exe on Windows (Wine): wide file names, the ANSI code page,
# replacing an existing output through a rename, and the system's error texts.
set -euo pipefail
exe=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
run() { timeout 120 "$WINE" "$exe" "$@"; }

head -c 300000 "$exe" > "instalação.exe"
printf 'old and longer than the new file' > out.exe
run pack "instalação.exe" payload.rec --description "Versão 401"
run unpack payload.rec out.exe
cmp "instalação.exe" out.exe || fail "unpacked bytes differ"

info=$(run info payload.rec | tr -d '\r')
grep -qx 'file name: "instalação.exe"' <<<"$info" || fail "file name: $info"
grep -qx 'description: "Versão 401"' <<<"$info" || fail "description: $info"
grep -qx 'decoded size: 300000' <<<"$info" || fail "decoded size: $info"
# The record's texts are ANSI (Windows-1252 here): ç and ã are one byte each.
tail -c 15 payload.rec | od -An -tx1 | tr -d ' \n' | grep -q '^0e696e7374616c61e7e36f2e657865$' \
  || fail "file name not stored as Windows-1252"

run encode out.exe out.lz
run decode out.lz back.exe
cmp out.exe back.exe || fail "decode differs"

if run unpack missing.rec x.exe 2>err.txt; then fail "missing input accepted"; fi
# The reason is the system's own text, not the C runtime's.
grep -Eq 'Cannot open file ".*missing\.rec"\. (File not found|The system cannot find the file)' err.txt || fail "error text: $(cat err.txt)"
[[ ! -e x.exe ]] || fail "output left behind"
ls | grep -q partial && fail "partial file left behind"
# Its own input as its output: refused before a byte is written, also
# through another name of the same file.
cp out.exe same.exe
ln same.exe other-name.exe
for output in same.exe .\\same.exe other-name.exe; do
  if run encode same.exe "$output" 2>err.txt; then fail "the input as its own output ($output) accepted"; fi
  grep -q 'is the input file itself' err.txt || fail "same file ($output): $(cat err.txt)"
done
cmp out.exe same.exe || fail "the input was changed"
ls | grep -q partial && fail "partial file left behind"
echo "oru-pack under Wine: all checks passed"
