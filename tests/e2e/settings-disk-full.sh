#!/usr/bin/env bash
# The disk holding the settings fills up while the meter runs: the meter has loaded its
# stored settings, and at SIGTERM the failed save of "left" is one line on standard error (no
# box: nobody is there to answer it), the meter ends with exit code 0 within 5 s, and the
# previous settings file is left whole, with no temporary file beside it. Skipped (77) where
# mounting is not permitted.
#
#   settings-disk-full.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/settings-file.sh"
source "$here/failed-save.sh"

program=${1:?usage: settings-disk-full.sh PROGRAM}

session_begin
failed_save_traps
# A small disk of its own as the whole configuration folder.
mount_or_skip -t tmpfs -o size=256k,mode=0700 sonabar-e2e-full "$SESSION_DIR/config"
settings_seed left=321 top=123 showMS=0
before=$(settings_fingerprint)
failed_save_meter_start "$program"
# Fill it up; dd ends with "No space left on device", which is the point.
dd if=/dev/zero of="$SESSION_DIR/config/filler" bs=4k 2>/dev/null || true
[ "$(df --output=avail "$SESSION_DIR/config" | tail -n 1 | tr -d ' ')" -eq 0 ] ||
  fail "the settings disk is not full"
system_close_without_box "$before" "$FAILED_SAVE_LINE"
echo "PASS: disk full at SIGTERM: the failure on standard error, no box, exit code 0, the" \
  "previous settings file whole"
