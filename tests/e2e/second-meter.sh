#!/usr/bin/env bash
# A second meter started while the first runs, under a window manager, with the same stored
# place: it does not open exactly behind the first but a step down and to the right, and the
# first stands at the stored place. Both end with exit code 0.
#
#   second-meter.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/settings-file.sh"
source "$here/window-manager.sh"

program=${1:?usage: second-meter.sh PROGRAM}

SECOND_PID=""
second_teardown() {
  local status=$?
  set +e
  [ -n "$SECOND_PID" ] && stop_process "$SECOND_PID" 5
  (exit "$status")
  window_manager_teardown
}

session_begin
window_manager_start
trap second_teardown EXIT
settings_seed left=300 top=150 showMS=1
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

meter_start "$program"
first=$(window_wait '^ Sonabar$' 10)
[ -n "$first" ] || fail "no meter window on the screen"
readings_wait 10
first_at=$(window_client_origin "$first")

# The second, with the same settings, its standard error apart.
"${METER_ENV[@]}" "$program" </dev/null >/dev/null 2>"$SESSION_DIR/second.err" &
SECOND_PID=$!
two_windows() { [ "$(xdotool_here search --onlyvisible --name '^ Sonabar$' 2>/dev/null | wc -l)" -ge 2 ]; }
eventually 10 two_windows || fail "the second meter showed no window"
second=$(xdotool_here search --onlyvisible --name '^ Sonabar$' | grep -vx "$first" | head -n 1)
# Placed once it is activated; give it the moment that takes.
settled() { [ "$(window_client_origin "$second")" != "$first_at" ]; }
eventually 5 settled || fail "the second meter stands exactly over the first, at $first_at"
second_at=$(window_client_origin "$second")
[ "$(window_client_origin "$first")" = "$first_at" ] || fail "the first meter moved"
read -r x1 y1 <<<"$first_at"
read -r x2 y2 <<<"$second_at"
[ "$x2" -gt "$x1" ] && [ "$y2" -gt "$y1" ] || fail "the second meter stands at $second_at, the first at $first_at"

kill -TERM "$SECOND_PID"
second_ended() { ! process_running "$SECOND_PID"; }
eventually 5 second_ended || fail "the second meter still runs after SIGTERM"
status=0
wait "$SECOND_PID" || status=$?
SECOND_PID=""
[ "$status" -eq 0 ] || fail "the second meter ended with $status"
[ -z "$(grep -v '^readings ' "$SESSION_DIR/second.err" || true)" ] ||
  fail "the second meter wrote: $(head -n 5 "$SESSION_DIR/second.err")"
kill -TERM "$METER_PID"
meter_wait_exit 5
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after SIGTERM, expected 0"
meter_stderr_clean
echo "PASS: the first meter at $first_at, the second beside it at $second_at; both ended with 0"
