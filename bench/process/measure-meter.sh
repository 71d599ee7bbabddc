#!/usr/bin/env bash
# Measures the whole meter process as a user runs it: under its own X server, recording a
# -6 dBFS tone from a private PulseAudio server. Prints a table of
#   - buffers metered per second over a window after start-up (ideal 44100 / 1100 = 40.09),
#   - the program's CPU seconds per wall-clock second over that window,
#   - its resident memory at the end of the window (VmRSS) and at its peak (VmHWM),
#   - the time from the first close request (SIGTERM) to the end of the process.
# Build the program optimised first, e.g. the release preset, and pass its path.
#
#   measure-meter.sh PROGRAM [WINDOW_SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/desktop-session.sh"
source "$here/../../tests/e2e/settings-file.sh"

program=${1:?usage: measure-meter.sh PROGRAM [WINDOW_SECONDS]}
window=${2:-10}
[[ "$window" =~ ^[1-9][0-9]*$ ]] || fail "the window is a whole number of seconds"

now_ns() { date +%s%N; }

# utime + stime of PID in clock ticks: fields 14 and 15 of /proc/PID/stat, counted after the
# command name, which may itself hold spaces.
cpu_ticks() {
  local stat
  stat=$(</proc/"$1"/stat)
  stat=${stat##*) }
  local fields
  read -r -a fields <<<"$stat"
  # The first field after the name is field 3 (the state).
  echo $((fields[11] + fields[12]))
}

status_kib() {
  awk -v key="$2:" '$1 == key { print $2 }' /proc/"$1"/status
}

session_begin
# Every buffer writes the readouts once, and a newly held peak writes them again. Without
# peak hold a marker lapses every 75 buffers and the next buffer holds a new one; with it the
# steady tone's marker is held once for good, so the trace counts buffers.
settings_seed PeakHold=1
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
meter_start "$program"
# Start-up done: the window is shown and the first second of buffers has been metered.
readings_wait 40 20

ticks_per_second=$(getconf CLK_TCK)
lines_start=$(readings_count)
ticks_start=$(cpu_ticks "$METER_PID")
time_start=$(now_ns)
sleep "$window"
lines_end=$(readings_count)
ticks_end=$(cpu_ticks "$METER_PID")
time_end=$(now_ns)
rss_kib=$(status_kib "$METER_PID" VmRSS)
hwm_kib=$(status_kib "$METER_PID" VmHWM)

# The close: SIGTERM, then wait for the process itself; a watchdog ends a hung one.
(sleep 10 && kill -KILL "$METER_PID" 2>/dev/null) &
watchdog=$!
close_start=$(now_ns)
kill -TERM "$METER_PID"
exit_code=0
wait "$METER_PID" || exit_code=$?
close_end=$(now_ns)
METER_PID=""
kill "$watchdog" 2>/dev/null || true
wait "$watchdog" 2>/dev/null || true

awk -v lines=$((lines_end - lines_start)) -v ns=$((time_end - time_start)) \
  -v ticks=$((ticks_end - ticks_start)) -v hz="$ticks_per_second" \
  -v rss="$rss_kib" -v hwm="$hwm_kib" -v close_ns=$((close_end - close_start)) \
  -v code="$exit_code" -v window="$window" 'BEGIN {
    wall = ns / 1e9
    printf "%-40s %12s\n", "measure", "value"
    printf "%-40s %12.2f\n", "buffers per second (ideal 40.09)", lines / wall
    printf "%-40s %12d\n", "buffers in the " window " s window", lines
    printf "%-40s %12.4f\n", "CPU seconds per wall second", ticks / hz / wall
    printf "%-40s %12.1f\n", "VmRSS at the end of the window (MiB)", rss / 1024
    printf "%-40s %12.1f\n", "VmHWM, peak resident (MiB)", hwm / 1024
    printf "%-40s %12.1f\n", "first SIGTERM to exit (ms)", close_ns / 1e6
    printf "%-40s %12d\n", "exit code", code
  }'
[ "$exit_code" -eq 0 ] || fail "the meter ended with exit code $exit_code"
