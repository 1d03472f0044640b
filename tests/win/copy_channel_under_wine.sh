#!/bin/bash
# The copy channel under Wine, attacked by other processes while it waits
# for the elevated copy; the probe prints one line per check.
set -euo pipefail
probe=$1
out=$(timeout 120 "$WINE" "$probe" serve | tr -d '\r') && status=0 || status=$?
echo "$out"
grep -q '^FAIL' <<<"$out" && exit 1
grep -q '^ok: the copy.s messages get through' <<<"$out" || exit 1
exit "$status"
