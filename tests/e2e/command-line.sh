#!/usr/bin/env bash
# The command line as a desktop user meets it, with no display at all: --help and --version
# print and end with exit code 0; an unknown argument gets one line and exit code 2; without
# a display the meter says so in one line and ends with exit code 1, whether no display is
# named or the one named does not answer.
#
#   command-line.sh PROGRAM
set -euo pipefail
program=${1:?usage: command-line.sh PROGRAM}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

folder=$(mktemp -d /tmp/sonabar-cli.XXXXXX)
trap 'rm -rf "$folder"' EXIT
mkdir -m 700 "$folder/runtime"

# Runs the program with no display and no session; its exit code in STATUS, its output in
# $folder/out and $folder/err.
run() {
  STATUS=0
  env -i PATH=/usr/bin:/bin HOME="$folder" XDG_CONFIG_HOME="$folder/config" \
    XDG_RUNTIME_DIR="$folder/runtime" LC_ALL=C.UTF-8 "$@" \
    </dev/null >"$folder/out" 2>"$folder/err" || STATUS=$?
}

lines() { grep -c . "$1" || true; }

run "$program" --version
[ "$STATUS" -eq 0 ] || fail "--version ended with $STATUS"
grep -qx 'sonabar [0-9][0-9.]*' "$folder/out" || fail "--version printed: $(cat "$folder/out")"
[ "$(lines "$folder/err")" -eq 0 ] || fail "--version wrote to standard error: $(cat "$folder/err")"

run "$program" --help
[ "$STATUS" -eq 0 ] || fail "--help ended with $STATUS"
head -n 1 "$folder/out" | grep -q '^Usage: sonabar' || fail "--help printed: $(head -n 3 "$folder/out")"
grep -q -- '--version' "$folder/out" || fail "--help does not name --version"
[ "$(lines "$folder/err")" -eq 0 ] || fail "--help wrote to standard error: $(cat "$folder/err")"

for argument in --bogus -x extra; do
  run "$program" "$argument"
  [ "$STATUS" -eq 2 ] || fail "'$argument' ended with $STATUS, expected 2"
  [ "$(lines "$folder/err")" -eq 1 ] || fail "'$argument' wrote: $(cat "$folder/err")"
  grep -q -- "$argument" "$folder/err" || fail "the message does not name '$argument'"
done

# No display named; an X display that nobody serves; a Wayland socket that is not there.
for display in "" DISPLAY=:9876 WAYLAND_DISPLAY=sonabar-none; do
  run ${display:+env "$display"} "$program"
  [ "$STATUS" -eq 1 ] || fail "with '${display:-no display}' the meter ended with $STATUS, expected 1"
  [ "$(lines "$folder/err")" -eq 1 ] || fail "with '${display:-no display}' it wrote:
$(cat "$folder/err")"
  grep -q '^sonabar: cannot open a display' "$folder/err" ||
    fail "with '${display:-no display}' it wrote: $(cat "$folder/err")"
  [ -z "$(ls -A "$folder/config" 2>/dev/null)" ] || fail "settings were written without a display"
done
echo "PASS: --help and --version without a display, unknown arguments exit 2, no display exits 1"
