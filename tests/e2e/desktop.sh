# Shared by the end-to-end scripts: source it. Runs Windows programs on a
# Wine virtual desktop (which draws the window frames) and turns the
# pictures they save into PNG.
: "${WINE:?}" "${WINEPREFIX:?}"

windows_path() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }

end_wine() { timeout 20 "$(dirname "$WINE")/wineserver" -k >/dev/null 2>&1 || true; }

# on_desktop LOG PROGRAM [ARGS...]: the program's output goes to LOG; returns its status.
# ORU_E2E_SLOWDOWN stretches its time limit as it does the drivers' ones.
on_desktop() {
  local log=$1
  shift
  : "${DISPLAY:?run through tests/win/with_display.sh}"
  # Heap warnings tell of memory freed twice or written after it was freed.
  WINEDEBUG=warn+heap timeout $((300 * ${ORU_E2E_SLOWDOWN:-1})) "$WINE" explorer /desktop=OruE2E,1024x768 "$@" \
    >"$log" 2>&1
}

pictures_to_png() {
  local bitmap
  for bitmap in "$1"/*.bmp; do
    [[ -e $bitmap ]] || continue
    /usr/bin/convert "$bitmap" "${bitmap%.bmp}.png" && rm "$bitmap"
  done
}

# passed NAME LOG: whether every check in LOG passed and the heap was used well.
passed() {
  local log
  log=$(tr -d '\r' <"$2")
  printf '%s\n' "$log"
  grep -qx '0 check(s) failed' <<<"$log" || { echo "$1: failed"; return 1; }
  if grep -q 'heap:' <<<"$log"; then echo "$1: the heap was misused"; return 1; fi
}
