#!/bin/bash
# scripts/check-layers against the ways round a check that greps include
# lines: each escape is planted in a copy of the tree, and the check must
# fail naming it; the same files unplanted must pass.
set -euo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
for part in CMakeLists.txt CMakePresets.json cmake scripts src tools tests bench; do
  [[ -e $source_root/$part ]] && cp -a "$source_root/$part" "$copy/"
done
cd "$copy"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
# The check, run with the arguments after NAME and EXPECTED on the planted
# copy, must fail and say EXPECTED.
expect_caught() {
  local name=$1 expected=$2
  shift 2
  if scripts/check-layers "$@" >planted.out 2>&1; then
    fail "$name: the check passed"
  elif ! grep -qF -- "$expected" planted.out; then
    fail "$name: the check did not say: $expected"
    cat planted.out
  else
    echo "ok: $name"
  fi
}

# name | file to plant in | lines appended | what the check must say | files it checks
cases=(
  "include through -I src|src/ui/control.cpp|#include <install/install_run.h>|src/ui/control.cpp: ui may not depend on install (via src/install/install_run.h)|src/ui/control.cpp"
  "path through ..|src/ui/form.cpp|#include \"ui/../wizard/wizard_colors.h\"|src/ui/form.cpp: ui may not depend on wizard (via src/wizard/wizard_colors.h)|src/ui/form.cpp"
  "include named by a macro|src/payload/stream.cpp|#define ORU_PLANTED \"platform/registry.h\"\n#include ORU_PLANTED|src/payload/stream.cpp: payload may not depend on platform (via src/platform/registry.h)|src/payload/stream.cpp"
  "a tool reaching the install layer|tools/oru-pack/commands.cpp|#include \"install/install_mode.h\"|tools/oru-pack/commands.cpp: tools may not depend on install (via src/install/install_mode.h)|tools/oru-pack/commands.cpp"
  "a product header including a fake|src/install/firewall.h|#include \"platform/fake/memory_registry.h\"|src/install/firewall.h: install may not depend on platform/fake (via src/platform/fake/memory_registry.h)|src/install/firewall.h"
  "the same, seen through the header chain|src/install/firewall.h|#include \"platform/fake/memory_registry.h\"|src/install/firewall.cpp: install may not depend on platform/fake (via src/install/firewall.h -> src/platform/fake/memory_registry.h)|src/install/firewall.cpp"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name file lines expected checked <<<"$entry"
  if ! scripts/check-layers --no-links "$checked" >clean.out 2>&1; then
    fail "$name: $checked does not pass before the plant"
    cat clean.out
    continue
  fi
  cp "$file" planted.keep
  printf '\n%b\n' "$lines" >>"$file"
  expect_caught "$name" "$expected" --no-links "$checked"
  mv planted.keep "$file"
done

# Targets linking a layer above their own, or a fake into the product:
# name | CMakeLists.txt to plant in | line appended | what the check must say
links=(
  "a target linking upward|src/ui/CMakeLists.txt|target_link_libraries(oru_ui PUBLIC oru_install)|src/ui/CMakeLists.txt: ui may not depend on install (oru_ui links oru_install, native build)"
  "the product linking a fake|src/app/CMakeLists.txt|target_link_libraries(oru_app_logic PUBLIC oru_platform_fake)|src/app/CMakeLists.txt: app may not depend on platform/fake (oru_app_logic links oru_platform_fake, native build)"
)
if ! scripts/check-layers --links-only --native-only >clean.out 2>&1; then
  fail "the targets' links do not pass before the plant"
  cat clean.out
fi
for entry in "${links[@]}"; do
  IFS='|' read -r name file line expected <<<"$entry"
  cp "$file" planted.keep
  echo "$line" >>"$file"
  expect_caught "$name" "$expected" --links-only --native-only
  mv planted.keep "$file"
done

exit $failed
