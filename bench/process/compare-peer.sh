#!/usr/bin/env bash
# The meter's cost against a peer, Debian's PulseAudio level meter (pavumeter --record), for
# each sound-server configuration given: both meter the same private source (a -6 dBFS tone)
# under the same Xvfb, one at a time, alternately with a bare program that only wakes 40
# times a second (the floor: what waking at the meter's rate costs at all) and with a window of
# the program's own toolkit layer woken as often that does nothing else (the window floor:
# what the toolkit's event loop adds), ROUNDS rounds of SECONDS seconds each, after a round
# with no meter that gives the servers' idle cost.
#
# Configurations (the tone player's stream latency in ms after the dash, 50 if left out):
#   memfd[-MS]     PulseAudio, memfd shared memory (its default)
#   posix[-MS]     PulseAudio, POSIX shared memory (memfd off)
#   socket[-MS]    PulseAudio, no shared memory: the audio travels through the socket
#   pipewire[-MS]  PipeWire's pulse server (pipewire, wireplumber, pipewire-pulse), its graph
#                  at the tone's 44100 Hz
#   pipewire48[-MS]  the same with the graph at 48000 Hz, as most users' run: the tone is
#                  resampled on its way in and the recording on its way out
# Without any: memfd posix socket-20 socket-50 socket-90 pipewire pipewire48.
#
# For each meter and round it measures
#   - CPU seconds per wall-clock second (all threads' run time from /proc/PID/task/*/schedstat,
#     exact to the nanosecond rather than to the clock tick), those of the X server and of the
#     sound server's processes while it runs,
#   - wake-ups per buffer: the times its threads went to sleep and were woken (voluntary
#     context switches; being preempted by the machine's other work is not counted), per
#     buffer period of 1100/44100 s,
#   - its resident memory at the end of the window (VmRSS), its own part (RssAnon) and its
#     proportional share (Pss),
#   - in the first round, system calls per buffer over a further window (perf counting
#     raw_syscalls:sys_enter; apart from the CPU window, whose figures it would raise).
# Prints the rounds, then per configuration a Markdown table row: medians with the spread
# (lowest to highest) of the rounds, the ratio sonabar / pavumeter per round pair and the
# ratios sonabar / floor and sonabar / window floor. Build the program optimised (the release
# preset) and pass its path; the floor is bench/floor's sonabar_wake_floor of the same build
# tree (FLOOR_PROGRAM to choose another), the window floor sonabar_window_floor beside it
# (WINDOW_FLOOR_PROGRAM). BASELINE_PROGRAM, when set, names another build of the meter (an
# earlier commit's) measured in every round beside this one, so that a change is judged in
# one run on one machine: a second table gives both, their ratio and each one's ratio to the
# window floor. MODE and BASELINE_MODE, when set, are the ways of measuring ("mode" in the
# settings: 0 sample peaks, 1 true peaks, 2 and 3 the programme meters' needles) the meter and
# the baseline run with; with BASELINE_MODE the baseline is this build unless BASELINE_PROGRAM
# names another, so that two ways are judged side by side in one run.
#
#   compare-peer.sh PROGRAM [ROUNDS [SECONDS [CONFIGURATION...]]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/desktop-session.sh"
source "$here/../../tests/e2e/settings-file.sh"
readonly PIPEWIRE_LAUNCHER=$here/../../tests/support/pipewire/private-pipewire.sh

usage="usage: compare-peer.sh PROGRAM [ROUNDS [SECONDS [CONFIGURATION...]]]"
program=${1:?$usage}
rounds=${2:-5}
window=${3:-20}
shift $(($# < 3 ? $# : 3))
configurations=("$@")
[ ${#configurations[@]} -gt 0 ] ||
  configurations=(memfd posix socket-20 socket-50 socket-90 pipewire pipewire48)
[[ "$rounds" =~ ^[1-9][0-9]*$ && "$window" =~ ^[1-9][0-9]*$ ]] ||
  fail "rounds and seconds are whole numbers"
floor_program=${FLOOR_PROGRAM:-$(dirname "$program")/../../bench/floor/sonabar_wake_floor}
[ -x "$floor_program" ] || fail "no floor program at $floor_program (build sonabar_wake_floor)"
window_floor_program=${WINDOW_FLOOR_PROGRAM:-$(dirname "$floor_program")/sonabar_window_floor}
[ -x "$window_floor_program" ] ||
  fail "no window floor program at $window_floor_program (build sonabar_window_floor)"
baseline_program=${BASELINE_PROGRAM:-}
sonabar_mode=${MODE:-}
baseline_mode=${BASELINE_MODE:-}
[ -n "$baseline_mode" ] && [ -z "$baseline_program" ] && baseline_program=$program
[ -z "$baseline_program" ] || [ -x "$baseline_program" ] ||
  fail "no baseline program at $baseline_program"
command -v pavumeter >/dev/null || fail "pavumeter is not installed (apt-get install pavumeter)"
command -v xwdtopnm >/dev/null || fail "netpbm is not installed (apt-get install netpbm)"
command -v perf >/dev/null || fail "perf is not installed (apt-get install linux-perf)"
readonly SETTLE_SECONDS=2
readonly SYSCALL_SECONDS=5

now_ns() { date +%s%N; }

# Run time in ns and voluntary context switches of all threads of PID, summed: "NS SWITCHES".
usage_of() {
  local task ns=0 switches=0 run
  for task in /proc/"$1"/task/*; do
    { read -r run _ <"$task/schedstat"; } 2>/dev/null || continue
    ns=$((ns + run))
    switches=$((switches + $(awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }' \
      "$task/status" 2>/dev/null || echo 0)))
  done
  echo "$ns $switches"
}

# CPU nanoseconds and voluntary switches of a comma-separated group of processes, summed.
group_usage() {
  local sum_ns=0 sum_sw=0 ns sw pid
  for pid in ${1//,/ }; do
    read -r ns sw < <(usage_of "$pid")
    sum_ns=$((sum_ns + ns)) sum_sw=$((sum_sw + sw))
  done
  echo "$sum_ns $sum_sw"
}

# Sleeps the measuring window and prints "CPU WAKEUPS_PER_BUFFER" of the first PID and the CPU
# of every other PID group (comma-separated pids summed), each per wall-clock second.
measure_window() {
  local t0 t1 group
  local -a before=() after=()
  t0=$(now_ns)
  for group in "$@"; do
    before+=("$(group_usage "$group")")
  done
  sleep "$window"
  t1=$(now_ns)
  for group in "$@"; do
    after+=("$(group_usage "$group")")
  done
  local i out=""
  for i in "${!after[@]}"; do
    out+=$(awk -v a="${after[i]}" -v b="${before[i]}" -v ns=$((t1 - t0)) -v first=$((i == 0)) \
      'BEGIN {
        split(a, x, " "); split(b, y, " ")
        printf "%.5f ", (x[1] - y[1]) / ns
        if (first) printf "%.2f ", (x[2] - y[2]) / (ns / 1e9 * 44100 / 1100)
      }')
  done
  echo "${out% }"
}

# System calls of PID per buffer period, over SYSCALL_SECONDS.
syscalls_per_buffer() {
  local out=$SESSION_DIR/syscalls
  perf stat -e raw_syscalls:sys_enter -x, -o "$out" -p "$1" -- sleep "$SYSCALL_SECONDS" \
    >/dev/null 2>&1 || true
  awk -F, -v s="$SYSCALL_SECONDS" '/sys_enter/ { n = $1 } END {
    if (n == "" || n !~ /^[0-9]+$/) print "-"; else printf "%.1f\n", n / (s * 44100 / 1100) }' \
    "$out" 2>/dev/null || echo "-"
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

SERVER_PIDS=""
results=""

# Runs one process (NAME, window title regex or "" for none, command...) and appends one line
# of figures: name round CPU wake-ups/buffer X-CPU server-CPU RSS own PSS syscalls/buffer.
measure() {
  local name=$1 title=$2 round=$3
  shift 3
  local started window_id="" drawn=""
  started=$(now_ns)
  # Without the readings trace, which only the tests want; env execs, so the pid stays.
  "${METER_ENV[@]}" env -u SONABAR_TRACE_READINGS "$@" </dev/null >"$SESSION_DIR/$name.out" 2>&1 &
  METER_PID=$!
  while [ -n "$title" ] && [ -z "$drawn" ]; do
    process_running "$METER_PID" || fail "$name ended at start-up: $(tail -n 5 "$SESSION_DIR/$name.out")"
    [ $(($(now_ns) - started)) -lt 20000000000 ] || fail "$name showed no window in 20 s"
    if [ -z "$window_id" ]; then
      window_id=$(xdotool_here search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
    fi
    if [ -n "$window_id" ] && window_drawn "$window_id"; then drawn=1; fi
  done
  sleep "$SETTLE_SECONDS"

  local figures rss anon pss syscalls="-"
  figures=$(measure_window "$METER_PID" "$XVFB_PID" "$SERVER_PIDS")
  rss=$(status_kib "$METER_PID" VmRSS)
  anon=$(status_kib "$METER_PID" RssAnon)
  pss=$(awk '$1 == "Pss:" { print $2 }' /proc/"$METER_PID"/smaps_rollup)
  [ "$round" -eq 1 ] && syscalls=$(syscalls_per_buffer "$METER_PID")
  stop_process "$METER_PID" 50
  METER_PID=""
  awk -v name="$name" -v round="$round" -v figures="$figures" -v rss="$rss" -v anon="$anon" \
    -v pss="$pss" -v syscalls="$syscalls" -v configuration="$CONFIGURATION" 'BEGIN {
      printf "%s %s %s %s %.1f %.1f %.1f %s\n", configuration, name, round, figures, rss / 1024,
        anon / 1024, pss / 1024, syscalls
    }' | tee -a "$results"
}

# The way of measuring for the next meter started, when the run chooses ways at all.
seed_mode() {
  [ -n "$sonabar_mode$baseline_mode" ] || return 0
  settings_seed mode="${1:-0}"
}

# One configuration from start to end, in a subshell of its own (its session ends with it).
run_configuration() {
  local transport=${CONFIGURATION%%-*} latency=50
  [[ "$CONFIGURATION" == *-* ]] && latency=${CONFIGURATION#*-}
  [[ "$latency" =~ ^[1-9][0-9]*$ ]] || fail "bad latency in $CONFIGURATION"
  export SONABAR_TONE_LATENCY_MSEC=$latency
  case "$transport" in
    memfd | posix) export SONABAR_PULSE_SHM=$transport ;;
    socket) export SONABAR_PULSE_SHM=none ;;
    pipewire) PRIVATE_PULSE=$PIPEWIRE_LAUNCHER ;;
    pipewire48)
      PRIVATE_PULSE=$PIPEWIRE_LAUNCHER
      export SONABAR_PIPEWIRE_RATE=48000
      ;;
    *) fail "unknown configuration $CONFIGURATION" ;;
  esac
  session_begin
  if [[ "$transport" == pipewire* ]]; then
    SERVER_PIDS=$("$PRIVATE_PULSE" pids "$PULSE_DIR" | paste -sd, -)
  else
    SERVER_PIDS=$(cat "$PULSE_DIR/server.pid")
  fi
  "$PRIVATE_PULSE" tone "$PULSE_DIR" -6
  meter_environment
  note "== $CONFIGURATION ($(uptime | sed 's/.*load/load/'))"
  # The servers alone, with the tone playing and no meter.
  echo "$CONFIGURATION none 0 0 0 $(measure_window "$XVFB_PID" "$SERVER_PIDS" | cut -d' ' -f1,3) - - - -" |
    tee -a "$results"
  local round
  for round in $(seq "$rounds"); do
    note "round $round of $rounds"
    # The two builds side by side, each first in every other round.
    if [ -n "$baseline_program" ] && [ $((round % 2)) -eq 0 ]; then
      seed_mode "$baseline_mode"
      measure baseline '^ Sonabar$' "$round" "$baseline_program"
      seed_mode "$sonabar_mode"
      measure sonabar '^ Sonabar$' "$round" "$program"
    else
      seed_mode "$sonabar_mode"
      measure sonabar '^ Sonabar$' "$round" "$program"
      if [ -n "$baseline_program" ]; then
        seed_mode "$baseline_mode"
        measure baseline '^ Sonabar$' "$round" "$baseline_program"
      fi
    fi
    measure pavumeter '^PulseAudio Volume Meter$' "$round" pavumeter --record
    measure floor "" "$round" "$floor_program"
    measure window '^ Sonabar floor$' "$round" "$window_floor_program"
  done
}

results=$(mktemp /tmp/sonabar-compare.XXXXXX)
trap 'rm -f "$results"' EXIT
echo "configuration process round CPU/s wake-ups/buffer X-server-CPU/s sound-server-CPU/s" \
  "RSS-MiB own-MiB PSS-MiB syscalls/buffer"
for CONFIGURATION in "${configurations[@]}"; do
  (run_configuration) || fail "configuration $CONFIGURATION failed"
done

echo
echo "load average at the end: $(uptime | sed 's/.*average: //')"
echo
awk '
  function sort(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
  }
  function median(list,   a, n) {
    n = split(list, a, " "); sort(a, n)
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  # The ratios of the CPU of two processes in configuration c, one a round, as a list.
  function ratios(c, top, bottom,   r, list) {
    for (r = 1; r <= last[c]; r++) list = list " " cpu[c, top, r] / cpu[c, bottom, r]
    return list
  }
  function spread(list, format,   a, n) {
    n = split(list, a, " "); sort(a, n)
    return sprintf(format " (" format "-" format ")", median(list), a[1], a[n])
  }
  $2 == "none" { idle[$1] = $7; next }
  {
    if (!($1 in seen)) { seen[$1] = 1; order[++names] = $1 }
    measured[$2] = 1
    cpu[$1, $2, $3] = $4
    v[$1, $2, "cpu"] = v[$1, $2, "cpu"] " " $4
    v[$1, $2, "wake"] = v[$1, $2, "wake"] " " $5
    v[$1, $2, "server"] = v[$1, $2, "server"] " " $7
    v[$1, $2, "rss"] = v[$1, $2, "rss"] " " $8
    if ($11 != "-") sys[$1, $2] = $11
    if ($3 > last[$1]) last[$1] = $3
  }
  END {
    print "| configuration | sonabar CPU s per s | pavumeter CPU s per s | ratio | floor CPU s per s |" \
      " sonabar / floor | window floor CPU s per s | sonabar / window floor | wake-ups per buffer: sonabar, pavumeter, floor | system calls per buffer:" \
      " sonabar, pavumeter, floor | sound server CPU s per s: idle, with sonabar, with pavumeter |" \
      " RSS MiB: sonabar, pavumeter |"
    print "|---|---|---|---|---|---|---|---|---|---|---|---|"
    for (i = 1; i <= names; i++) {
      c = order[i]
      printf "| %s | %s | %s | %s | %s | %s | %s | %s | %.2f, %.2f, %.2f | %s, %s, %s | %.4f, %.4f, %.4f | %.1f, %.1f |\n", c,
        spread(v[c, "sonabar", "cpu"], "%.4f"), spread(v[c, "pavumeter", "cpu"], "%.4f"),
        spread(ratios(c, "sonabar", "pavumeter"), "%.2f"), spread(v[c, "floor", "cpu"], "%.4f"),
        spread(ratios(c, "sonabar", "floor"), "%.1f"), spread(v[c, "window", "cpu"], "%.4f"),
        spread(ratios(c, "sonabar", "window"), "%.1f"),
        median(v[c, "sonabar", "wake"]), median(v[c, "pavumeter", "wake"]), median(v[c, "floor", "wake"]),
        sys[c, "sonabar"], sys[c, "pavumeter"], sys[c, "floor"],
        idle[c], median(v[c, "sonabar", "server"]), median(v[c, "pavumeter", "server"]),
        median(v[c, "sonabar", "rss"]), median(v[c, "pavumeter", "rss"])
    }
    if (!("baseline" in measured)) exit
    print ""
    print "| configuration | baseline CPU s per s | sonabar CPU s per s | sonabar / baseline |" \
      " baseline / window floor | sonabar / window floor |"
    print "|---|---|---|---|---|---|"
    for (i = 1; i <= names; i++) {
      c = order[i]
      printf "| %s | %s | %s | %s | %s | %s |\n", c, spread(v[c, "baseline", "cpu"], "%.4f"),
        spread(v[c, "sonabar", "cpu"], "%.4f"), spread(ratios(c, "sonabar", "baseline"), "%.2f"),
        spread(ratios(c, "baseline", "window"), "%.1f"),
        spread(ratios(c, "sonabar", "window"), "%.1f")
    }
  }' "$results"
