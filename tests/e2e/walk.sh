#!/usr/bin/env bash
# A person's walk through the meter, under a window manager (openbox), with a -6 dBFS tone:
#
#  1. the meter starts on top and reads -6.0 on both channels;
#  2. a right-button press opens the dialog; -18 typed as the calibration moves the readouts
#     to 12.0 while the dialog is still open; "OK";
#  3. "Always on top" unticked, "OK": the meter is an ordinary window at once;
#  4. "LockSettings" ticked, a password typed, "OK";
#  5. the meter is moved, then closed with Alt+F4: exit code 0; the file holds the new values,
#     the password's digest and never its text;
#  6. started again, the meter is where it was left; the dialog opens locked and its panel
#     refuses input; a wrong password leaves it locked, the right one releases it, and the
#     panel takes input again; "OK" keeps the password; SIGTERM ends it with exit code 0.
#
# Screenshots of the main steps are kept when SONABAR_E2E_ARTEFACTS names a folder.
#
#   walk.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/readings.sh"
source "$here/settings-file.sh"
source "$here/screenshots.sh"
source "$here/window-manager.sh"
source "$here/settings-dialog.sh"

program=${1:?usage: walk.sh PROGRAM}

readonly PASSWORD='tulip-42x'
readonly WRONG_PASSWORD='Tulip-42x'

# The one value NAME in the meter's key, as its text after '=' (names compared regardless of
# case, as the store compares them); fails unless there is exactly one.
settings_value() {
  local lines
  lines=$(settings_key_lines | grep -i "^\"$1\"=" || true)
  [ "$(grep -c . <<<"$lines")" -eq 1 ] || fail "settings: expected one \"$1\", found '${lines:-nothing}' in
$(cat "$SETTINGS_FILE")"
  echo "${lines#*=}"
}

expect_setting() {
  local actual
  actual=$(settings_value "$1")
  [ "$actual" = "$2" ] || fail "settings: \"$1\" is $actual, expected $2"
}

# The readouts follow whatever the calibration box holds from the next buffer or two on; on
# a loaded machine buffers measured before the typing arrived may still be on their way, so
# the first reading at the level is waited for.
readings_settle_from_now() {
  readings_settle_at "$1" $(($(readings_count) + 1)) 20
}

window_not_on_top() { ! window_stays_on_top "$1"; }

session_begin
window_manager_traps
window_manager_start
# "OnTop" in the spelling of an older store; the rest are this store's own names.
settings_seed OnTop=1 Locked=0 left=321 top=123 showMS=1
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

# 1. Start: on top, reading the tone.
meter_start "$program"
meter=$(meter_window)
readings_settle_at -6.0 8 20
window_stays_on_top "$meter" || fail "the meter stored as on top is not on top"
# The title bar and the task switcher take their own size of the icon, not a scaled one.
icon_sizes=$(window_icon_sizes "$meter" | paste -sd' ' -)
for size in 16x16 32x32 48x48 64x64; do
  [[ " $icon_sizes " == *" $size "* ]] || fail "no $size icon for the window manager (has: $icon_sizes)"
done
screenshot walk-1-meter

# 2. Calibration -18: the readouts move while the dialog is still open.
dialog=$(dialog_open "$meter")
headroom_at_0=$(dialog_region_print "$dialog" Label14)
dialog_type "$dialog" Edit1 -18
readings_settle_from_now 12.0
# The headroom's text cannot be read from outside; its picture must change, and the
# screenshot shows "18 dB".
screenshot walk-2-calibration "$dialog"
headroom_at_minus_18=$(dialog_region_print "$dialog" Label14)
[ -z "$headroom_at_0" ] || [ "$headroom_at_0" != "$headroom_at_minus_18" ] ||
  fail "the headroom shown did not change with the calibration"
dialog_ok "$dialog"

# 3. "Always on top" off.
dialog=$(dialog_open "$meter")
[ "$(dialog_region_print "$dialog" Label14)" = "$headroom_at_minus_18" ] ||
  fail "the headroom drawn after reopening differs from the one at -18"
dialog_click "$dialog" CheckBox2
dialog_ok "$dialog"
eventually 2 window_not_on_top "$meter" ||
  fail "the meter is still on top after \"Always on top\" was unticked"
screenshot walk-3-not-on-top

# 4. Lock with a password.
dialog=$(dialog_open "$meter")
unlocked_password_area=$(dialog_region_print "$dialog" passwordbox)
dialog_click "$dialog" LockSet
dialog_type "$dialog" passwordbox "$PASSWORD"
screenshot walk-4-locking "$dialog"
dialog_ok "$dialog"

# 5. Move, close by the window manager, look at the file.
xdotool_here windowmove --sync "$meter" 500 150
sleep 0.5
moved_to=$(window_client_origin "$meter")
window_close_by_keys "$meter"
# The digest made at "OK" may still hold the meter up, for seconds in a sanitizer build.
meter_wait_exit 20
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after Alt+F4, expected 0"
meter_stderr_clean

expect_setting cal '"-18"'
expect_setting ontop dword:00000000
expect_setting Locked dword:00000001
digest=$(settings_value password)
# shellcheck disable=SC2016  # the digest's own prefix, not an expansion
[[ "$digest" == '"$pbkdf2-sha256$'* ]] || fail "the password is not stored as a digest: $digest"
if grep -qF -- "$PASSWORD" "$SETTINGS_FILE" "$METER_LOG" "$SESSION_DIR/meter.out"; then
  fail "the password's text was written out"
fi
note "moved to $moved_to (client area); stored as left $(settings_value left), top $(
  settings_value top)"
[ "$(settings_value left)" != "dword:$(printf %08x 321)" ] ||
  fail "the position saved is the old one, not where the meter was moved"

# 6. Again: where it was left, locked.
# The second run's standard error starts a fresh log.
meter_start "$program"
meter=$(meter_window)
readings_settle_at 12.0 8 20
sleep 0.3
[ "$(window_client_origin "$meter")" = "$moved_to" ] ||
  fail "the meter came back at $(window_client_origin "$meter"), left at $moved_to"
window_stays_on_top "$meter" && fail "the meter stored as not on top started on top"

dialog=$(dialog_open "$meter")
screenshot walk-6-locked "$dialog"
locked_lock_box=$(dialog_region_print "$dialog" LockSet)
locked_password_area=$(dialog_region_print "$dialog" passwordbox)
if [ -z "$locked_password_area" ]; then
  note "note: xwd or netpbm is missing, so the lock is judged by the readings alone"
elif [ "$locked_password_area" = "$unlocked_password_area" ]; then
  fail "the dialog opened locked without showing the password box"
fi
# The panel refuses input: the calibration stays.
dialog_type "$dialog" Edit1 -30
readings_settle_from_now 12.0

dialog_type "$dialog" passwordbox "$WRONG_PASSWORD"
dialog_click "$dialog" LockSet
dialog_region_wait "$dialog" LockSet "$locked_lock_box" 20 ||
  fail "the lock box did not stay ticked after a wrong password"
screenshot walk-6-wrong-password "$dialog"
dialog_type "$dialog" Edit1 -30
readings_settle_from_now 12.0

dialog_type "$dialog" passwordbox "$PASSWORD"
dialog_click "$dialog" LockSet
dialog_region_wait "$dialog" passwordbox "$unlocked_password_area" 20 ||
  fail "the password box is still shown after the right password"
dialog_type "$dialog" Edit1 -30
readings_settle_from_now 24.0
screenshot walk-6-unlocked "$dialog"
dialog_ok "$dialog"

kill -TERM "$METER_PID"
meter_wait_exit 5
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after SIGTERM, expected 0"
meter_stderr_clean
expect_setting cal '"-30"'
expect_setting Locked dword:00000000
expect_setting password "$digest"
echo "PASS: the walk: -6.0, calibration -18 read as 12.0, on top off, locked with a digest" \
  "only, moved and closed with 0, back where it was and locked, wrong password refused," \
  "right one unlocked"
