#!/bin/bash
# The product the setup program's version resource names, from versions an
# installer may state: the build's header (cmake/write_product_version.cmake)
# compiled into a version resource as the program's own script does, and read
# back. Numbers Windows cannot hold leave 0,0,0,0, which windres shows as no
# PRODUCTVERSION line; quotes, backslashes, control characters and letters
# beyond ASCII reach the resource as stated.
#   product_version_cases.sh WINDRES WORK_FOLDER
set -euo pipefail
windres=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
fail() { echo "product version: FAIL: $1"; exit 1; }

# The resource as OruSetup.rc writes it, its last block aligned as the
# program's is (windres cannot read back a resource whose last value is not).
cat >"$work/version.rc" <<'RC'
#include <windows.h>
#include "product_version.h"
#pragma code_page(65001)
VS_VERSION_INFO VERSIONINFO
FILEVERSION 1,0,0,0
PRODUCTVERSION ORU_PRODUCT_VERSION_NUMBERS
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "041604B0"
    BEGIN
      VALUE "ProductName", ORU_PRODUCT_NAME_TEXT
#ifdef ORU_PRODUCT_VERSION_TEXT
      VALUE "ProductVersion", ORU_PRODUCT_VERSION_TEXT
#endif
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0416, 1200
  END
END
RC

# stated | the PRODUCTVERSION line, or none | ProductVersion as windres shows it, or none | ProductName
cases=(
  "4.1.0|4, 1, 0, 0|\"4.1.0\"|\"Oru 4.1.0\""
  "|none|none|\"Oru\""
  "1.2.3.4.5|1, 2, 3, 4|\"1.2.3.4.5\"|\"Oru 1.2.3.4.5\""
  "70000.1|none|\"70000.1\"|\"Oru 70000.1\""
  "1234567|none|\"1234567\"|\"Oru 1234567\""
  "7;8|7, 0, 0, 0|\"7;8\"|\"Oru 7;8\""
  "4.0.1 β|4, 0, 1, 0|L\"4.0.1 \\x03b2\"|L\"Oru 4.0.1 \\x03b2\""
  $'5.2 "beta"\\x\t1|5, 2, 0, 0|"5.2 ""beta""\\\\x\\t1"|"Oru 5.2 ""beta""\\\\x\\t1"'
)
for case in "${cases[@]}"; do
  IFS='|' read -r stated numbers version name <<<"$case"
  echo "--- $(printf '%q' "$stated")"
  printf '%s' "$stated" >"$work/installer.version"
  cmake -DINPUT="$work/installer.version" -DOUTPUT="$work/product_version.h" \
    -P "$here/../../cmake/write_product_version.cmake"
  "$windres" -I "$work" "$work/version.rc" -O res -o "$work/version.res"
  shown=$("$windres" -i "$work/version.res" -O rc)
  if [[ $numbers == none ]]; then
    ! grep -q 'PRODUCTVERSION' <<<"$shown" || fail "$stated: $(grep PRODUCTVERSION <<<"$shown")"
  else
    grep -qxF " PRODUCTVERSION $numbers" <<<"$shown" || fail "$stated: not PRODUCTVERSION $numbers: $shown"
  fi
  if [[ $version == none ]]; then
    ! grep -q '"ProductVersion"' <<<"$shown" || fail "$stated: a ProductVersion where none was stated"
  else
    grep -qxF "      VALUE \"ProductVersion\", $version" <<<"$shown" || fail "$stated: not ProductVersion $version: $shown"
  fi
  grep -qxF "      VALUE \"ProductName\", $name" <<<"$shown" || fail "$stated: not ProductName $name: $shown"
done
echo "product version: every stated version named as stated"
