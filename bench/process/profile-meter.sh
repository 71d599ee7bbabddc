#!/usr/bin/env bash
# Where the meter's time goes while it meters a -6 dBFS tone under its own X server: samples
# the running program with perf for SECONDS (after start-up) and prints its CPU time by
# library, by function, and by thread, and the system calls it makes per second. Build the
# program optimised with symbols (e.g. -DCMAKE_BUILD_TYPE=RelWithDebInfo) for readable
# function names.
#
#   profile-meter.sh PROGRAM [SECONDS]
#
# PERF_FREQUENCY sets the samples per second (default 2000); raise it for a steadier picture
# of a program that is idle most of the time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/desktop-session.sh"

program=${1:?usage: profile-meter.sh PROGRAM [SECONDS]}
window=${2:-20}
command -v perf >/dev/null || fail "perf is not installed (apt-get install linux-perf)"

session_begin
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
meter_environment
"${METER_ENV[@]}" env -u SONABAR_TRACE_READINGS "$program" </dev/null >/dev/null \
  2>"$METER_LOG" &
METER_PID=$!
[ -n "$(window_wait '^ Sonabar$' 10)" ] || fail "no meter window"
sleep 2

# Wake-ups: every thread's context switches over the window, per second. A meter that does
# little per buffer spends most of its time being woken.
switches() {
  local task
  for task in /proc/"$METER_PID"/task/*; do
    printf '%s %s %s\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm")" "$(awk \
      '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n }' "$task/status")"
  done
}
switches >"$SESSION_DIR/switches.before"

data=$SESSION_DIR/perf.data
# A software clock: virtual machines often expose no cycle counter.
perf record -q -e cpu-clock -F ${PERF_FREQUENCY:-2000} -p "$METER_PID" -o "$data" -- sleep "$window" 2>/dev/null
switches >"$SESSION_DIR/switches.after"

report() {
  perf report -q -i "$data" --stdio "$@" 2>/dev/null >"$SESSION_DIR/report" || true
}
echo "== CPU time by library"
report --sort dso
head -n 15 "$SESSION_DIR/report"
echo "== by function (top 30)"
report --sort dso,sym
head -n 30 "$SESSION_DIR/report"
echo "== by thread"
report --sort comm
head -n 10 "$SESSION_DIR/report"
echo "== wake-ups (context switches) per second, by thread"
join "$SESSION_DIR/switches.before" "$SESSION_DIR/switches.after" |
  awk -v s="$window" '{ printf "%-8s %-20s %8.1f\n", $1, $2, ($5 - $3) / s }'
if command -v strace >/dev/null; then
  echo "== system calls in 10 s, all threads"
  timeout -s INT 10 strace -f -c -p "$METER_PID" 2>"$SESSION_DIR/strace" || true
  head -n 25 "$SESSION_DIR/strace"
fi
