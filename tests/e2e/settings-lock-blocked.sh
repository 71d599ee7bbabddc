#!/usr/bin/env bash
# The settings cannot be locked (the lock file's place is taken by a folder), so nothing can
# be read or written: the meter starts on its built-in values and runs, and leaves the store
# alone: SIGTERM ends it with exit code 0 within 5 s, with no box, nothing tried and nothing
# said, and the settings file whole. Permission bits would not stop a root user; this does.
#
#   settings-lock-blocked.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/settings-file.sh"
source "$here/failed-save.sh"

program=${1:?usage: settings-lock-blocked.sh PROGRAM}

session_begin
failed_save_traps
settings_seed left=321 top=123 showMS=0
mkdir "$SETTINGS_FILE.lock"
before=$(settings_fingerprint)
failed_save_meter_start "$program"
system_close_without_box "$before" ""
echo "PASS: settings that cannot be locked are left alone: SIGTERM ended the meter with 0," \
  "no box, file whole"
