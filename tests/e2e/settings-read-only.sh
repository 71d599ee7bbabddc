#!/usr/bin/env bash
# The settings folder is on a read-only mount, so the settings cannot even be locked for
# reading: the meter starts on its built-in values, runs, and leaves the store alone: SIGTERM
# ends it with exit code 0 within 5 s, with no box and nothing said, and the settings file is
# left whole. Skipped (77) where mounting is not permitted.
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
system_close_without_box "$before" ""
echo "PASS: read-only settings folder left alone: SIGTERM ended the meter with 0, no box," \
  "file whole"
