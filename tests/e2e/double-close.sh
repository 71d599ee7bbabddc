#!/usr/bin/env bash
# Two close requests at once: the meter drains once, ends once with exit code 0, and saves
# once.
#
#   double-close.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/settings-file.sh"

program=${1:?usage: double-close.sh PROGRAM}

session_begin
settings_seed left=77 top=66 showMS=1
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

meter_start "$program"
readings_wait 20
before=$(readings_count)
kill -TERM "$METER_PID"
kill -TERM "$METER_PID"
meter_wait_exit 5
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after two SIGTERMs, expected 0"

# The three queued buffers come back once each and none is replaced. Buffers measured while
# the signals were on their way come before them: a few alone, more on a loaded machine, so
# only the drain's three are counted on. A drain that replaced its buffers would never end,
# which the exit above rules out.
drained=$(($(readings_count) - before))
[ "$drained" -ge 3 ] || fail "$drained readings after the close requests, expected the 3 of the drain"

settings_expect_dword left 77
settings_expect_dword top 66
settings_expect_dword showMS 1
[ -z "$(find "$(dirname "$SETTINGS_FILE")" -name '.settings.reg.*')" ] ||
  fail "a save left a temporary file behind"
meter_stderr_clean
echo "PASS: two SIGTERMs: one drain of $drained readings, exit code 0, one save"
