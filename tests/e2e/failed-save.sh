# A save that fails when the meter closes, seen from outside, to be sourced after
# desktop-session.sh and settings-file.sh: the application's error box (caption "Sonabar"),
# the meter waiting on it rather than hanging or ending, OK ending it with exit code 0, and
# the settings file as it was before.
# shellcheck shell=bash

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
  local status=$? folder
  for folder in "${MOUNTED_FOLDERS[@]}"; do
    # Lazily: a meter still running after a failed check may hold a file in it.
    umount -l "$folder" 2>/dev/null || true
  done
  return "$status"
}

# The session's own teardown runs after the mounts are undone, with the run's status.
failed_save_traps() {
  trap 'unmount_all; session_end' EXIT
}

# A picture of the whole screen, kept when SONABAR_E2E_ARTEFACTS names a folder: as PNG
# where netpbm is installed, else in X's own dump format.
screenshot() {
  local name=$1
  [ -n "${SONABAR_E2E_ARTEFACTS:-}" ] || return 0
  mkdir -p "$SONABAR_E2E_ARTEFACTS"
  local dump=$SONABAR_E2E_ARTEFACTS/$name.xwd
  xwd -display ":$DISPLAY_NUMBER" -root -silent >"$dump" || note "note: no screenshot $name"
  if command -v xwdtopnm >/dev/null && xwdtopnm "$dump" 2>/dev/null |
    pnmtopng >"$SONABAR_E2E_ARTEFACTS/$name.png" 2>/dev/null; then
    rm -f "$dump"
  fi
}

# The number of strongly red pixels in window ID: in a message box, only the error icon has
# any. Prints nothing without netpbm.
red_pixels() {
  command -v xwdtopnm >/dev/null || return 0
  xwd -display ":$DISPLAY_NUMBER" -id "$1" -silent | xwdtopnm 2>/dev/null |
    pnmtopnm -plain 2>/dev/null | awk '
      # A plain PPM: "P3", width, height, the largest value, then red, green, blue per pixel.
      { for (i = 1; i <= NF; i++) {
          if (++k <= 4) { if (k == 4) max = $i; continue }
          c = (k - 5) % 3; v[c] = $i
          if (c == 2 && v[0] > 0.7 * max && v[1] < 0.35 * max && v[2] < 0.35 * max) red++
      } }
      END { print red + 0 }'
}

# Asks the running meter to close and checks what follows; BEFORE is the settings
# fingerprint to find again at the end, NAME names the screenshot.
close_with_failed_save() {
  local before=$1 name=$2
  kill -TERM "$METER_PID"
  local box
  box=$(window_wait "$FAILED_SAVE_BOX_NAME" 10)
  [ -n "$box" ] || {
    process_running "$METER_PID" || fail "the meter ended without reporting the failed save"
    fail "no \"Sonabar\" error box within 10 s of the close request"
  }
  # The box waits for the user: the meter neither ends nor hangs up the desktop meanwhile.
  sleep 0.5
  process_running "$METER_PID" || fail "the meter ended while its error box was up"
  [ "$(grep -c . <<<"$(xdotool_here search --onlyvisible --name "$FAILED_SAVE_BOX_NAME")")" -eq 1 ] ||
    fail "more than one error box for one failed save"
  screenshot "$name"
  # The text cannot be read from outside (see error-box.sh); the icon can.
  local red
  red=$(red_pixels "$box")
  if [ -z "$red" ]; then
    note "note: netpbm is missing, so the box's error icon was not checked"
  elif [ "$red" -lt 50 ]; then
    fail "the error box shows no error icon"
  fi

  xdotool_here windowfocus --sync "$box"
  xdotool_here key --clearmodifiers Return
  meter_wait_exit 5
  [ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after the error box, expected 0"
  [ "$(settings_fingerprint)" = "$before" ] || fail "the settings file changed:
$(cat "$SETTINGS_FILE")"
  meter_stderr_clean
}
