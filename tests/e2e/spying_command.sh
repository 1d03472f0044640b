#!/bin/bash
# Stands in for a program, under its name, in a folder put first on PATH:
# appends to $SPY_RECORD the command line it was given, as any user can read
# it with ps, and whatever under $TMPDIR other users could reach at that
# moment, then runs the real program.
set -euo pipefail
name=${0##*/}
{
  printf 'argv: %s %s\n' "$name" "$*"
  find "$TMPDIR" -mindepth 1 -perm /077 -printf 'reachable: %m %p\n'
} >>"$SPY_RECORD"
PATH=${PATH#*:} exec "$name" "$@"
