#!/usr/bin/env bash
# A lock password set on one system unlocks on the other: a digest made by the Linux build
# verifies in the Windows build and the other way round, and a wrong password fails in both.
#
#   cross-digest.sh LINUX_TOOL WINE_RUN WINDOWS_TOOL
# Exits 77 (skipped) when the Linux build's tool has not been built.
set -uo pipefail
linux=$1
run=$2
windows=$3
[ -x "$linux" ] || { echo "cross-digest: no Linux build at $linux; skipped"; exit 77; }

password='Grüße, Hunter2'
# The tool takes a password as the hex digits of its UTF-8 bytes.
hex() { printf %s "$1" | od -An -tx1 | tr -d ' \n'; }
failed=0
check() {
  local what=$1 expected=$2
  shift 2
  "$@"
  local status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "cross-digest: $what: exit $status, expected $expected" >&2
    failed=1
  else
    echo "cross-digest: $what: as expected"
  fi
}

from_linux=$("$linux" digest "$(hex "$password")") || exit 1
from_windows=$("$run" "$windows" digest "$(hex "$password")" | tr -d '\r') || exit 1
echo "made on Linux:   $from_linux"
echo "made on Windows: $from_windows"
check "Linux digest, right password, on Windows" 0 "$run" "$windows" verify "$from_linux" "$(hex "$password")"
check "Linux digest, wrong password, on Windows" 1 "$run" "$windows" verify "$from_linux" "$(hex "grüße, Hunter2")"
check "Windows digest, right password, on Linux" 0 "$linux" verify "$from_windows" "$(hex "$password")"
check "Windows digest, wrong password, on Linux" 1 "$linux" verify "$from_windows" "$(hex "Grüße, Hunter2 ")"
exit "$failed"
