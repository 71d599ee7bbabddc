#!/usr/bin/env bash
# The meter's cost against a peer, Debian's PulseAudio level meter (pavumeter --record), in
# one run: both meter the same private PulseAudio source (a -6 dBFS tone) under the same Xvfb,
# one at a time, alternately, ROUNDS rounds of SECONDS seconds each, after a round with no
# meter at all that gives the servers' idle cost. For each meter and round it measures
#   - the meter's CPU seconds per wall-clock second, and those of the X server and of the
#     sound server while it runs,
#   - its resident memory at the end of the window (VmRSS, steady) and at its peak (VmHWM);
#     and, since both are mostly shared library pages, the part that is its own (RssAnon)
#     and its proportional share (Pss, shared pages divided among the processes using them),
#   - the time from its start to its window on the screen with something drawn in it.
# Prints the rounds, then a Markdown table of the medians. Build the program optimised (the
# release preset) and pass its path.
#
#   compare-peer.sh PROGRAM [ROUNDS [SECONDS]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/desktop-session.sh"

program=${1:?usage: compare-peer.sh PROGRAM [ROUNDS [SECONDS]]}
rounds=${2:-3}
window=${3:-30}
[[ "$rounds" =~ ^[1-9][0-9]*$ && "$window" =~ ^[1-9][0-9]*$ ]] ||
  fail "rounds and seconds are whole numbers"
command -v pavumeter >/dev/null || fail "pavumeter is not installed (apt-get install pavumeter)"
command -v xwdtopnm >/dev/null || fail "netpbm is not installed (apt-get install netpbm)"
readonly SETTLE_SECONDS=2

now_ns() { date +%s%N; }

# utime + stime of PID in clock ticks, all threads: fields 14 and 15 of /proc/PID/stat.
cpu_ticks() {
  local stat fields
  stat=$(</proc/"$1"/stat)
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

# Sleeps the measuring window and prints, for each PID given, its CPU seconds per wall-clock
# second over it, to four places.
cpu_rates() {
  local pid hz t0 t1
  local -a before=()
  hz=$(getconf CLK_TCK)
  t0=$(now_ns)
  for pid in "$@"; do before+=("$(cpu_ticks "$pid")"); done
  sleep "$window"
  t1=$(now_ns)
  local i=0 rates=""
  for pid in "$@"; do
    rates+=$(awk -v ticks=$(($(cpu_ticks "$pid") - before[i])) -v hz="$hz" -v ns=$((t1 - t0)) \
      'BEGIN { printf "%.4f ", ticks / hz / (ns / 1e9) }')
    i=$((i + 1))
  done
  echo "${rates% }"
}

status_kib() {
  awk -v key="$2:" '$1 == key { print $2 }' /proc/"$1"/status
}

# Whether window ID shows something drawn: more than one colour in its picture. A window
# mapped but not yet painted is one flat background.
window_drawn() {
  xwd -display ":$DISPLAY_NUMBER" -id "$1" -silent 2>/dev/null | xwdtopnm 2>/dev/null |
    pnmtopnm -plain 2>/dev/null | awk '
      # Reads to the end: leaving early would fail the pipeline.
      found { next }
      { for (i = 1; i <= NF; i++) {
          if (++k <= 4) continue
          if (k == 5) first = $i
          else if ($i != first) found = 1
      } }
      END { exit !found }'
}

SERVER_PID=""
results=""

# Runs one meter (NAME, window title regex, command...) and appends one line of figures.
measure() {
  local name=$1 title=$2
  shift 2
  local started drawn_at="" window_id=""
  started=$(now_ns)
  # Without the readings trace, which only the tests want; env execs, so the pid stays.
  "${METER_ENV[@]}" env -u SONABAR_TRACE_READINGS "$@" </dev/null >"$SESSION_DIR/$name.out" 2>&1 &
  METER_PID=$!
  while [ -z "$drawn_at" ]; do
    process_running "$METER_PID" || fail "$name ended at start-up: $(tail -n 5 "$SESSION_DIR/$name.out")"
    [ $(($(now_ns) - started)) -lt 20000000000 ] || fail "$name showed no window in 20 s"
    if [ -z "$window_id" ]; then
      window_id=$(xdotool_here search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
    fi
    if [ -n "$window_id" ] && window_drawn "$window_id"; then drawn_at=$(now_ns); fi
  done
  sleep "$SETTLE_SECONDS"

  local cpu rss hwm anon pss
  cpu=$(cpu_rates "$METER_PID" "$XVFB_PID" "$SERVER_PID")
  rss=$(status_kib "$METER_PID" VmRSS)
  hwm=$(status_kib "$METER_PID" VmHWM)
  anon=$(status_kib "$METER_PID" RssAnon)
  pss=$(awk '$1 == "Pss:" { print $2 }' /proc/"$METER_PID"/smaps_rollup)
  stop_process "$METER_PID" 50
  METER_PID=""
  awk -v name="$name" -v cpu="$cpu" -v rss="$rss" -v hwm="$hwm" -v anon="$anon" -v pss="$pss" \
    -v first=$((drawn_at - started)) 'BEGIN {
      printf "%s %s %.1f %.1f %.1f %.1f %.0f\n", name, cpu, rss / 1024, hwm / 1024, anon / 1024,
        pss / 1024, first / 1e6
    }' | tee -a "$results"
}

# The servers alone, with the tone playing and no meter.
idle() {
  echo "none 0 $(cpu_rates "$XVFB_PID" "$SERVER_PID") - - - - -" | tee -a "$results"
}

session_begin
SERVER_PID=$(cat "$PULSE_DIR/server.pid")
results=$SESSION_DIR/results
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
meter_environment

echo "meter CPU/s X-server-CPU/s sound-server-CPU/s RSS-MiB peak-RSS-MiB own-MiB PSS-MiB" \
  "first-frame-ms"
idle
for round in $(seq "$rounds"); do
  note "round $round of $rounds"
  measure sonabar '^ Sonabar$' "$program"
  measure pavumeter '^PulseAudio Volume Meter$' pavumeter --record
done

echo
awk '
  function median(list, n,   i, j, t, a) {
    split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    n[$1]++
    for (f = 2; f <= 9; f++) v[$1, f] = v[$1, f] " " $f
    if (!($1 in seen)) { seen[$1] = 1; order[++names] = $1 }
  }
  END {
    print "| meter | rounds | CPU s per s | X server CPU s per s | sound server CPU s per s |" \
      " RSS MiB (steady) | RSS MiB (peak) | own (anonymous) MiB | PSS MiB |" \
      " start to first frame, ms |"
    print "|---|---|---|---|---|---|---|---|---|---|"
    for (i = 1; i <= names; i++) {
      m = order[i]
      if (m == "none") {
        printf "| (none: servers idle, tone playing) | %d | - | %.4f | %.4f | - | - | - | - | - |\n", n[m],
          median(v[m, 3], n[m]), median(v[m, 4], n[m])
        continue
      }
      printf "| %s | %d | %.4f | %.4f | %.4f | %.1f | %.1f | %.1f | %.1f | %.0f |\n", m, n[m],
        median(v[m, 2], n[m]), median(v[m, 3], n[m]), median(v[m, 4], n[m]),
        median(v[m, 5], n[m]), median(v[m, 6], n[m]), median(v[m, 7], n[m]),
        median(v[m, 8], n[m]), median(v[m, 9], n[m])
    }
  }' "$results"
