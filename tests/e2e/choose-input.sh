#!/usr/bin/env bash
# The input chosen, with two outputs on the sound server: its own null sink playing -6 dBFS
# and a second one, "Other", playing -20 dBFS.
#
#  1. --list-inputs lists both monitors by name and description, the default marked; an
#     unknown --input is told in one line with exit code 2;
#  2. --input sonabar_other.monitor meters -20 dBFS for that run and stores nothing;
#  3. started plainly the meter reads the default input (-6); "Monitor of Other" chosen in the
#     dialog and "OK": the readings move to -20 with no box, and the largest gap between two
#     readings during the switch is reported; the choice is saved as "input";
#  4. started again, the meter reads -20 at once; the other sink unloaded (unplugged), the
#     meter says the input is not connected and records nothing else in its place; loaded
#     again, the meter takes it back by itself; SIGTERM ends it with exit code 0.
#
#   choose-input.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/readings.sh"
source "$here/settings-file.sh"
source "$here/settings-dialog.sh"

program=${1:?usage: choose-input.sh PROGRAM}
readonly OTHER=sonabar_other
readonly OTHER_INPUT=$OTHER.monitor
# Times on every reading, for the gap a switch leaves.
METER_EXTRA_ENV=(SONABAR_TRACE_READINGS=times)

stored_input() { settings_key_lines | grep -i '^"input"=' || true; }

trace_says() { grep -qx "$1" "$METER_LOG"; }

# A monitor's first sound after a switch comes when its sink next renders, and a player's
# long buffer (the tones' 1 s default, against underruns on a loaded machine) paces the sink
# in long strides: a shorter one stands for a device that plays as sound comes.
export SONABAR_TONE_LATENCY_MSEC=${SONABAR_TONE_LATENCY_MSEC:-200}
session_begin
"$PRIVATE_PULSE" sink "$PULSE_DIR" "$OTHER" Other
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
"$PRIVATE_PULSE" tone-on "$PULSE_DIR" "$OTHER" -20
settings_seed left=321 top=123 showMS=1

# 1. The list, and a name it does not hold.
meter_environment
list=$("${METER_ENV[@]}" "$program" --list-inputs) || fail "--list-inputs failed"
grep -qxF $'sonabar_null.monitor\tMonitor of Null Output\t(default)' <<<"$list" ||
  fail "the default monitor is not listed as the default:
$list"
grep -qxF "$OTHER_INPUT"$'\tMonitor of Other' <<<"$list" || fail "the other monitor is not listed:
$list"
status=0
said=$("${METER_ENV[@]}" "$program" --input no_such_input 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "an unknown --input ended with $status, expected 2"
[ "$(grep -c . <<<"$said")" -eq 1 ] || fail "an unknown --input said more than one line: $said"
note "--list-inputs: $(tr '\t\n' ' ;' <<<"$list")"

# 2. One run of another input, stored nowhere.
meter_start "$program" --input "$OTHER_INPUT"
readings_settle_at -20.0 8 20
meter_close_by_signal
[ -z "$(stored_input)" ] || fail "--input was stored: $(stored_input)"

# 3. The default input, then the other one chosen in the dialog.
meter_start "$program"
meter=$(meter_window)
readings_settle_at -6.0 8 20
dialog=$(dialog_open "$meter")
# Default input, Monitor of Null Output, Monitor of Other.
dialog_choose "$dialog" ComboBox1 2
before=$(readings_count)
dialog_ok "$dialog"
readings_settle_at -20.0 "$before" 20 20
settled=$(readings_count)
gap=$(readings_largest_gap "$before" "$settled")
note "largest gap between readings during the switch: $gap ms"
awk -v gap="$gap" -v most="$(patience 150)" 'BEGIN { exit !(gap <= most) }' ||
  fail "the switch left $gap ms without readings"
meter_close_by_signal
[ "$(stored_input)" = "\"input\"=\"$OTHER_INPUT\"" ] ||
  fail "the input chosen is stored as '$(stored_input)'"

# 4. The choice kept; the input unplugged and plugged in again.
meter_start "$program"
readings_settle_at -20.0 8 20
"$PRIVATE_PULSE" unload-sink "$PULSE_DIR" "$OTHER"
eventually 5 trace_says 'input not connected' || fail "the meter never said the input was gone"
away=$(readings_count)
sleep 2
[ "$(readings_count)" -le "$away" ] ||
  fail "readings went on with the chosen input unplugged: another input took its place"
"$PRIVATE_PULSE" sink "$PULSE_DIR" "$OTHER" Other
"$PRIVATE_PULSE" tone-on "$PULSE_DIR" "$OTHER" -20
eventually 5 trace_says 'input connected' || fail "the meter did not take the input back"
readings_settle_at -20.0 $((away + 1)) 20 20
meter_close_by_signal
echo "PASS: inputs listed, one metered by --input, one chosen in the dialog (gap $gap ms)" \
  "and kept; an unplugged input waited for and taken back"
