# A desktop of its own for one run of the meter, to be sourced by a bash script: an X server
# (Xvfb), a private PulseAudio server with a null sink, and a settings folder, all inside one
# temporary folder. Every process is started in the background, stopped by its pid, and the
# whole session is torn down on any exit of the sourcing script.
#
#   session_begin [--no-sound]    make the folder, start the X server and (unless told not
#                                 to) the sound server; without one, the meter is pointed at
#                                 a socket that does not exist
#   meter_start PROGRAM [ARGS]    start the meter; METER_PID, its stderr in $METER_LOG
#   readings_count                readings lines written so far
#   readings_wait COUNT [SECS]    wait until there are COUNT readings lines
#   readings_largest_gap FIRST LAST
#                                 the largest gap (ms) between readings lines FIRST to LAST,
#                                 traced with SONABAR_TRACE_READINGS=times
#   meter_wait_exit [SECS]        wait for the meter to end; its exit code in METER_STATUS
#   meter_ends_within SECS [BOX]  the same, within SECS not stretched (a bound that is the
#                                 point); a failure names the box BOX (a name regex) if up
#   meter_stderr_clean            fail on anything but readings in the meter's stderr
#   meter_close_by_signal         SIGTERM: the meter ends with 0 and a clean stderr
#   meter_window                  print the id of the meter's visible window, or fail
#   window_wait REGEX [SECS]      print the id of the visible window whose name matches
#   window_visible REGEX          whether such a window is visible now
#   eventually SECS CMD...        run CMD until it succeeds; false if it never did in SECS
#   patience SECS                 SECS stretched for a loaded machine (see below)
#   fail MESSAGE                  report and end the script with status 1
#
# SONABAR_E2E_SOUND_SERVER, when set, is a text the private sound server's name must hold
# (PRIVATE_PULSE may name another server's script with the same commands, such as PipeWire's).
#
# The screen is 1024 x 768 unless SONABAR_E2E_SCREEN gives another (e.g. 1600x1200x24).
#
# Every wait is a bound, not a delay: it ends as soon as what it waits for has happened. On a
# machine busy with other builds and a parallel ctest, programs start and respond several
# times slower than alone, so each bound given in seconds is stretched by
# SONABAR_E2E_PATIENCE (3 unless set); a passing run takes no longer for it.
#
# Needs Xvfb, xdotool, pulseaudio, pacat and sox. Runs as root, without D-Bus or a sound card.
# shellcheck shell=bash disable=SC2034  # the results are for the sourcing script

SESSION_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PRIVATE_PULSE=${PRIVATE_PULSE:-$SESSION_HERE/../support/pulse/private-pulse.sh}

SESSION_DIR=""
XVFB_PID=""
METER_PID=""
METER_STATUS=""
METER_LOG=""
# Further variables for the meter, such as a bus to join, and variables it must not have
# (names), set by the sourcing script.
METER_EXTRA_ENV=()
METER_UNSET_ENV=()
SETTINGS_FILE=""
PULSE_DIR=""
DISPLAY_NUMBER=""

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$METER_LOG" ] && [ -s "$METER_LOG" ]; then
    echo "--- the meter's standard error (last 20 lines):" >&2
    tail -n 20 "$METER_LOG" >&2
  fi
  exit 1
}

note() { echo "$*" >&2; }

patience() {
  echo $(($1 * ${SONABAR_E2E_PATIENCE:-3}))
}

eventually() {
  local deadline=$((SECONDS + $(patience "$1")))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Alive and not a zombie waiting for us to reap it.
process_running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ "$state" != Z* ]]
}

# SIGTERM, then SIGKILL after GRACE tenths of a second; reaps it if it is our child.
stop_process() {
  local pid=$1 grace=${2:-20}
  [ -n "$pid" ] || return 0
  if process_running "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq "$grace"); do
      process_running "$pid" || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

session_end() {
  local status=$?
  set +e
  # A meter still running here means the test failed; it must not outlive the run.
  [ -n "$METER_PID" ] && stop_process "$METER_PID" 5
  [ -n "$PULSE_DIR" ] && "$PRIVATE_PULSE" stop "$PULSE_DIR" >/dev/null 2>&1
  [ -n "$XVFB_PID" ] && stop_process "$XVFB_PID"
  if [ -n "$SESSION_DIR" ]; then
    if [ "$status" -ne 0 ] && [ -n "${SONABAR_E2E_KEEP:-}" ]; then
      note "kept: $SESSION_DIR"
    else
      rm -rf "$SESSION_DIR"
    fi
  fi
  exit "$status"
}

start_xvfb() {
  # -displayfd picks a free display and writes its number once the server accepts clients.
  local numberFile=$SESSION_DIR/display
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${SONABAR_E2E_SCREEN:-1024x768x24}" \
    3>"$numberFile" </dev/null >"$SESSION_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq "$(patience 100)"); do
    if [ -s "$numberFile" ] && grep -q '^[0-9][0-9]*$' "$numberFile"; then
      DISPLAY_NUMBER=$(cat "$numberFile")
      return 0
    fi
    process_running "$XVFB_PID" || break
    sleep 0.1
  done
  cat "$SESSION_DIR/xvfb.log" >&2
  fail "Xvfb did not start"
}

session_begin() {
  # Short and fixed: the sound server's socket path is limited to 108 bytes.
  SESSION_DIR=$(mktemp -d /tmp/sonabar-e2e.XXXXXX)
  trap session_end EXIT
  trap 'exit 130' INT TERM HUP
  mkdir -p "$SESSION_DIR/config" "$SESSION_DIR/home" "$SESSION_DIR/runtime"
  chmod 700 "$SESSION_DIR/runtime"
  SETTINGS_FILE=$SESSION_DIR/config/sonabar/settings.reg
  METER_LOG=$SESSION_DIR/meter.err
  start_xvfb
  [ "${1:-}" = --no-sound ] && return 0
  PULSE_DIR=$SESSION_DIR/pulse
  "$PRIVATE_PULSE" start "$PULSE_DIR" || fail "the private sound server did not start"
  sound_server_is "${SONABAR_E2E_SOUND_SERVER:-}"
}

# Fails unless the private sound server names itself with TEXT (e.g. "PipeWire"), so a run
# meant for one server cannot pass on another; nothing to check without TEXT.
sound_server_is() {
  [ -n "$1" ] || return 0
  local vars name
  mapfile -t vars < <("$PRIVATE_PULSE" env "$PULSE_DIR")
  name=$(env -u DBUS_SESSION_BUS_ADDRESS "${vars[@]}" pactl info 2>/dev/null |
    sed -n 's/^Server Name: //p')
  [[ "$name" == *"$1"* ]] || fail "the sound server is '$name', not $1"
  note "sound server: $name"
}

# The variables that point the meter at the private sound server, or at none.
meter_environment() {
  local vars
  if [ -n "$PULSE_DIR" ]; then
    mapfile -t vars < <("$PRIVATE_PULSE" env "$PULSE_DIR")
  else
    # No autospawn either: a server started behind the test's back would hide the failure.
    printf 'autospawn = no\n' >"$SESSION_DIR/client.conf"
    vars=("PULSE_SERVER=unix:$SESSION_DIR/no-such-server" "PULSE_CLIENTCONFIG=$SESSION_DIR/client.conf")
  fi
  # The X keyboard library copies reply strings that have no terminator with strndup, which
  # strict string checks take for an overflow; every other check stays as the caller set it.
  # Leaks that only system libraries own are suppressed likewise (lsan-suppressions.txt).
  if [ -n "${ASAN_OPTIONS:-}" ]; then
    vars+=("ASAN_OPTIONS=$ASAN_OPTIONS:strict_string_checks=0"
      "LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$SESSION_HERE/lsan-suppressions.txt:print_suppressions=0")
  fi
  local settings=(DISPLAY=":$DISPLAY_NUMBER" QT_QPA_PLATFORM=xcb HOME="$SESSION_DIR/home"
    XDG_CONFIG_HOME="$SESSION_DIR/config" XDG_RUNTIME_DIR="$SESSION_DIR/runtime"
    LC_ALL=C.UTF-8 SONABAR_TRACE_READINGS=1 "${vars[@]}" "${METER_EXTRA_ENV[@]}")
  # Those the sourcing script wants unset are left out (env takes its -u options first).
  local unsets=() kept=() setting
  for setting in "${METER_UNSET_ENV[@]}"; do unsets+=(-u "$setting"); done
  for setting in "${settings[@]}"; do
    [[ " ${METER_UNSET_ENV[*]} " == *" ${setting%%=*} "* ]] || kept+=("$setting")
  done
  METER_ENV=(env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY -u SESSION_MANAGER
    "${unsets[@]}" "${kept[@]}")
}

meter_start() {
  local program=$1
  shift
  [ -x "$program" ] || fail "no program at $program"
  meter_environment
  # Made here, not only by the background start, which a loaded machine may run late: a
  # missing log would read as no count at all rather than as no readings yet.
  : >"$METER_LOG"
  "${METER_ENV[@]}" "$program" "$@" </dev/null >"$SESSION_DIR/meter.out" 2>"$METER_LOG" &
  METER_PID=$!
}

readings_count() {
  local count
  count=$(grep -c '^readings ' "$METER_LOG" 2>/dev/null) || true
  echo "${count:-0}"
}

readings_wait() {
  local count=$1 seconds
  seconds=$(patience "${2:-10}")
  local deadline=$((SECONDS + seconds))
  while [ "$(readings_count)" -lt "$count" ]; do
    process_running "$METER_PID" || fail "the meter ended after $(readings_count) readings"
    [ "$SECONDS" -lt "$deadline" ] || fail "only $(readings_count) of $count readings in ${seconds}s"
    sleep 0.05
  done
}

readings_largest_gap() {
  grep '^readings ' "$METER_LOG" | sed -n "${1},${2}p" | sed -n 's/.* t=//p' |
    awk 'NR > 1 && $1 - last > gap { gap = $1 - last } { last = $1 } END { printf "%.1f", gap }'
}

meter_wait_exit() {
  local seconds
  seconds=$(patience "${1:-5}")
  local tenths=$((seconds * 10))
  for _ in $(seq "$tenths"); do
    process_running "$METER_PID" || break
    sleep 0.1
  done
  process_running "$METER_PID" && fail "the meter still runs ${seconds}s on"
  METER_STATUS=0
  wait "$METER_PID" || METER_STATUS=$?
  METER_PID=""
}

meter_ends_within() {
  local limit=$1 box=${2:-} tenths
  tenths=$(($1 * 10))
  for _ in $(seq "$tenths"); do
    process_running "$METER_PID" || break
    sleep 0.1
  done
  if process_running "$METER_PID"; then
    [ -n "$box" ] && window_visible "$box" && fail "the meter waits on a box ${limit}s on"
    fail "the meter still runs ${limit}s on"
  fi
  METER_STATUS=0
  wait "$METER_PID" || METER_STATUS=$?
  METER_PID=""
}

# Warnings, sanitizer reports and crashes all land on standard error, beside the trace.
meter_stderr_clean() {
  local other
  other=$(grep -v -e '^readings ' -e '^input \(not \)\?connected$' "$METER_LOG" || true)
  [ -z "$other" ] || fail "the meter wrote more than readings to standard error:
$(head -n 20 <<<"$other")"
}

meter_close_by_signal() {
  kill -TERM "$METER_PID"
  meter_wait_exit 5
  [ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after SIGTERM, expected 0"
  meter_stderr_clean
}

xdotool_here() {
  DISPLAY=":$DISPLAY_NUMBER" xdotool "$@"
}

window_wait() {
  local regex=$1 seconds
  seconds=$(patience "${2:-10}")
  timeout "$seconds" env DISPLAY=":$DISPLAY_NUMBER" \
    xdotool search --sync --onlyvisible --name "$regex" 2>/dev/null | head -n 1
}

window_visible() {
  xdotool_here search --onlyvisible --name "$1" >/dev/null 2>&1
}

meter_window() {
  local window
  window=$(window_wait '^ Sonabar$' 10)
  [ -n "$window" ] || fail "no meter window \" Sonabar\" on the screen"
  echo "$window"
}
