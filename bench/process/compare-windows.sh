#!/usr/bin/env bash
# The Windows program under Wine against the Linux program, on the same private sound server
# playing a -6 dBFS tone and the same X server, one after the other: buffers per second over
# the run, CPU seconds per wall second of the meter's process (and of the Wine server that
# serves the Windows one, whose figure is 0 for the Linux rounds when nothing else of the
# prefix runs), and the time from start to the first reading (the first Windows round
# includes starting the prefix's server).
#
#   compare-windows.sh LINUX_PROGRAM WINDOWS_PROGRAM.exe [SECONDS] [ROUNDS]
# e.g. bench/process/compare-windows.sh build/release/src/app/sonabar \
#        build/windows-release/src/app/sonabar.exe 20 3
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/desktop-session.sh"
source "$here/../../tests/e2e/windows/wine-desktop.sh"

linux=$(realpath "${1:?usage: compare-windows.sh LINUX_PROGRAM WINDOWS_PROGRAM.exe [SECONDS] [ROUNDS]}")
windows=$(realpath "${2:?usage: compare-windows.sh LINUX_PROGRAM WINDOWS_PROGRAM.exe [SECONDS] [ROUNDS]}")
seconds=${3:-20}
rounds=${4:-3}
wine_session_begin "$(mktemp -d /tmp/sonabar-wine-bench.XXXXXX)"
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
now_ns() { date +%s%N; }

# The process that runs the program: for Wine, the one whose process name Wine sets to the
# .exe's name (the loader and the "wine" starter that share its command line are named after
# themselves).
program_pid() {
  local side=$1
  if [ "$side" = linux ]; then
    echo "$METER_PID"
  else
    pgrep -x "$(basename "$windows")" | head -n 1
  fi
}

measure() {
  local side=$1 start first pid server before after serverBefore serverAfter count0 count1 t0 t1
  : >"$METER_LOG"
  start=$(now_ns)
  if [ "$side" = linux ]; then meter_start "$linux"; else wine_meter_start "$windows"; fi
  while [ "$(readings_count)" -lt 1 ]; do sleep 0.01; done
  first=$((($(now_ns) - start) / 1000000))
  sleep 3
  pid=$(program_pid "$side")
  server=$(cat "$WINE_DIR/wineserver.pid" 2>/dev/null || true)
  before=$(cpu_ticks "$pid")
  serverBefore=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
  count0=$(readings_count)
  t0=$(now_ns)
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  serverAfter=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
  count1=$(readings_count)
  t1=$(now_ns)
  if [ "$side" = linux ]; then
    kill -TERM "$METER_PID"
  else
    "$WINE_RUN" "$WINE_DIR" taskkill /im sonabar.exe >/dev/null
  fi
  meter_wait_exit 15
  awk -v side="$side" -v first="$first" -v n=$((count1 - count0)) -v s="$(((t1 - t0) / 1000000))e-3" \
    -v cpu=$((after - before)) -v srv=$((serverAfter - serverBefore)) -v hz="$ticks" \
    -v status="$METER_STATUS" 'BEGIN {
      printf "%-8s buffers/s %6.2f   CPU s/s %.4f   wineserver CPU s/s %.4f   first reading %5d ms   exit %d\n",
        side, n / s, cpu / hz / s, srv / hz / s, first, status }'
}

echo "$rounds rounds of ${seconds}s each, alternating; -6 dBFS tone on a private PulseAudio server"
for _ in $(seq "$rounds"); do
  measure linux
  measure windows
done
