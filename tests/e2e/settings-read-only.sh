#!/usr/bin/env bash
# The settings folder is on a read-only mount: the meter starts on its built-in values and
# runs; at close the failed save is reported in the "Sonabar" error box, OK ends the meter
# with exit code 0, and the settings file is left whole. Skipped (77) where mounting is not
# permitted.
#
#   settings-read-only.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/settings-file.sh"
source "$here/failed-save.sh"

program=${1:?usage: settings-read-only.sh PROGRAM}

session_begin
failed_save_traps
settings_seed left=321 top=123 showMS=0
folder=$(dirname "$SETTINGS_FILE")
mount_or_skip --bind "$folder" "$folder"
mount -o remount,bind,ro "$folder" || fail "the bind mount could not be made read-only"
touch "$folder/probe" 2>/dev/null && fail "the read-only mount takes writes"
before=$(settings_fingerprint)
failed_save_meter_start "$program"
close_with_failed_save "$before" read-only
echo "PASS: read-only settings folder: error box at close, exit code 0, file whole"
