# A save that fails when the meter closes, seen from outside, to be sourced after
# desktop-session.sh and settings-file.sh. A close the user asks for (the close box, Alt+F4)
# reports it in the application's error box (caption "Sonabar"), the meter waiting on it
# rather than hanging or ending, and OK ending it with exit code 0. A close the system asks
# for (SIGTERM) has nobody to answer a box: the failure is one line on standard error and
# the meter ends with exit code 0 at once. Either way the settings file is as it was before.
# shellcheck shell=bash

source "$SESSION_HERE/screenshots.sh"

readonly FAILED_SAVE_BOX_NAME='^Sonabar$'

# Mounts a file system of the given kind on FOLDER, or ends the run as skipped (77) where
# this sandbox does not permit mounting. Mounts are undone when the run ends.
MOUNTED_FOLDERS=()
mount_or_skip() {
  local folder=${*: -1}
  if ! mount "$@" 2>"$SESSION_DIR/mount.err"; then
    echo "SKIP: cannot mount here ($(head -n 1 "$SESSION_DIR/mount.err")); run as root with" \
      "mount permitted to cover this case" >&2
    exit 77
  fi
  MOUNTED_FOLDERS+=("$folder")
}

unmount_all() {
  local folder
  for folder in "${MOUNTED_FOLDERS[@]}"; do
    # Lazily: a meter still running after a failed check may hold a file in it.
    umount -l "$folder" 2>/dev/null || true
  done
}

# The end of a run: unmount, then the session's own end, which must see the run's status
# and must run even when the run failed.
failed_save_end() {
  local status=$?
  set +e
  unmount_all
  (exit "$status")
  session_end
}

failed_save_traps() {
  trap failed_save_end EXIT
}

# Starts PROGRAM metering a -6 dBFS tone and waits until it has measured its first buffers,
# so its settings were loaded before the run breaks them.
failed_save_meter_start() {
  "$PRIVATE_PULSE" tone "$PULSE_DIR" -6
  meter_start "$1"
  readings_wait 20
}

# The line a failed save of the position leaves on standard error when nobody is there to
# answer a box.
readonly FAILED_SAVE_LINE="sonabar: Failed to set data for 'left'"

# SIGTERM, as a service manager or the end of the session sends it, and what must follow: the
# meter ends with exit code 0 within 5 s and never opens a box. LINE is what it must have
# written to standard error besides its readings (the failure), or empty for nothing; BEFORE
# is the settings fingerprint to find again.
system_close_without_box() {
  local before=$1 line=$2
  kill -TERM "$METER_PID"
  meter_ends_within 5 "$FAILED_SAVE_BOX_NAME"
  [ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after SIGTERM, expected 0"
  [ "$(settings_fingerprint)" = "$before" ] || fail "the settings file changed:
$(cat "$SETTINGS_FILE")"
  local other
  other=$(grep -v '^readings ' "$METER_LOG" || true)
  [ "$other" = "$line" ] || fail "standard error held '${other}', expected '${line}'"
}

# Asks the running meter to close as the user does (Alt+F4 through the window manager, which
# the sourcing script has started, on the meter window ID) and checks what follows; BEFORE is
# the settings fingerprint to find again at the end, NAME names the screenshot.
close_with_failed_save() {
  local window=$1 before=$2 name=$3
  window_close_by_keys "$window"
  local box
  box=$(window_wait "$FAILED_SAVE_BOX_NAME" 10)
  [ -n "$box" ] || {
    process_running "$METER_PID" || fail "the meter ended without reporting the failed save"
    fail "no \"Sonabar\" error box within 10 s of Alt+F4"
  }
  # The box waits for the user: the meter neither ends nor hangs up the desktop meanwhile.
  sleep 0.5
  process_running "$METER_PID" || fail "the meter ended while its error box was up"
  [ "$(grep -c . <<<"$(xdotool_here search --onlyvisible --name "$FAILED_SAVE_BOX_NAME")")" -eq 1 ] ||
    fail "more than one error box for one failed save"
  # The text cannot be read from outside (see error-box.sh); the icon can.
  if [ -z "$(colour_pixels "$box" red)" ]; then
    note "note: xwd or netpbm is missing, so the box's error icon was not checked"
  else
    eventually 5 colour_pixels_at_least "$box" red 50 || fail "the error box shows no error icon"
  fi
  screenshot "$name"

  xdotool_here windowfocus --sync "$box"
  xdotool_here key --clearmodifiers Return
  meter_wait_exit 5
  [ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after the error box, expected 0"
  [ "$(settings_fingerprint)" = "$before" ] || fail "the settings file changed:
$(cat "$SETTINGS_FILE")"
  meter_stderr_clean
}
