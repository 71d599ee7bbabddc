#!/usr/bin/env bash
# The largest gap between two consecutive readings of the whole meter process while a person
# sets a password, unlocks and presses "OK": under its own X server and window manager,
# recording a -6 dBFS tone from a private PulseAudio server, each reading stamped by the meter
# itself (SONABAR_TRACE_READINGS=times). One buffer is 24.9 ms; two buffer periods (50 ms)
# are the target, the time the two buffers still queued cover. Prints the largest gap of each
# step and of the whole walk, and of 3 s of the meter left alone before it, which shows what a
# busy machine costs by itself. Build the program optimised first (the release preset).
#
#   reading-gaps.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/desktop-session.sh"
source "$here/../../tests/e2e/settings-file.sh"
source "$here/../../tests/e2e/window-manager.sh"
source "$here/../../tests/e2e/settings-dialog.sh"

program=${1:?usage: reading-gaps.sh PROGRAM}
readonly PASSWORD='tulip-42x'
readonly TARGET_MS=50

# The steps follow each other without a seam: each begins at the reading the last one ended
# on, so every gap of the walk falls in one of them.
steps=()
step_from=0
step_end() {
  sleep 0.5
  local to
  to=$(readings_count)
  steps+=("$1|$step_from|$to")
  step_from=$to
}

session_begin
window_manager_traps
window_manager_start
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

meter_environment
METER_ENV+=(SONABAR_TRACE_READINGS=times)
"${METER_ENV[@]}" "$program" </dev/null >"$SESSION_DIR/meter.out" 2>"$METER_LOG" &
METER_PID=$!
readings_wait 40 20
meter=$(window_wait '^ Sonabar$' 10)
[ -n "$meter" ] || fail "no meter window"
# The machine's own share first: the meter alone, for as long as the walk's steps take.
alone_from=$(readings_count)
sleep 3
alone_to=$(readings_count)

walk_from=$(readings_count)
step_from=$walk_from

dialog=$(dialog_open "$meter")
step_end "open the dialog (made on first use)"

dialog_click "$dialog" LockSet
dialog_type "$dialog" passwordbox "$PASSWORD"
dialog_ok "$dialog"
step_end "lock with a password, OK (its digest)"

dialog=$(dialog_open "$meter")
dialog_type "$dialog" passwordbox "$PASSWORD"
dialog_click "$dialog" LockSet
# The check runs aside; the dialog answers once it is done.
sleep 1.5
step_end "unlock (the check against the digest)"

dialog_ok "$dialog"
step_end "OK (the save)"

walk_to=$(readings_count)
kill -TERM "$METER_PID"
meter_wait_exit 10
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS, expected 0"
grep -q '^"Locked"=dword:00000000' <(tr -d '\r' <"$SETTINGS_FILE") ||
  fail "the walk did not end unlocked"

printf '%-44s %10s %10s\n' step readings "gap (ms)"
printf '%-44s %10d %10s\n' "(the meter alone, 3 s, before the walk)" $((alone_to - alone_from)) \
  "$(readings_largest_gap "$alone_from" "$alone_to")"
for step in "${steps[@]}"; do
  IFS='|' read -r name from to <<<"$step"
  printf '%-44s %10d %10s\n' "$name" $((to - from)) "$(readings_largest_gap "$from" "$to")"
done
whole=$(readings_largest_gap "$walk_from" "$walk_to")
printf '%-44s %10d %10s\n' "the whole walk" $((walk_to - walk_from)) "$whole"
awk -v gap="$whole" -v target="$TARGET_MS" 'BEGIN {
  printf "largest gap %s ms: %s the %d ms target\n", gap, (gap <= target ? "within" : "beyond"), target }'
