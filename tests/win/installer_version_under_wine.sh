#!/bin/bash
# The program reads the installer's version the build put in its resources:
# the text as stated, in UTF-8, and nothing when the installer states none.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
read_version() { timeout 60 "$WINE" "$1" | tr -d '\r'; }
[[ $(read_version "$1") == "[4.0.1 β]" ]] || fail "stated: $(read_version "$1")"
[[ $(read_version "$2") == "[]" ]] || fail "none: $(read_version "$2")"
echo "installer version: read as stated, and empty when none"
