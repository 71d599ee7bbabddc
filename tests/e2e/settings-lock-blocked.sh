#!/usr/bin/env bash
# The settings cannot be locked (the lock file's place is taken by a folder), so nothing can
# be read or written: the meter starts on its built-in values and runs; at close the failed
# save of "left" is reported in the "Sonabar" error box, OK ends the meter with exit code 0,
# and the settings file is left whole. Permission bits would not stop a root user; this does.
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
close_with_failed_save "$before" lock-blocked
echo "PASS: settings that cannot be locked: error box at close, exit code 0, file whole"
