#!/usr/bin/env bash
# A private PipeWire sound server for tests, with the commands of private-pulse.sh: pipewire,
# wireplumber and pipewire-pulse in a folder of their own (runtime folder, home, config and a
# session bus of their own), PulseAudio clients served on DIR/native, and a null sink at
# 44100 Hz stereo whose monitor is the default source. It touches no user state and needs no
# X or sound card; it also runs as root.
#
#   private-pipewire.sh start DIR       start the servers in DIR (created; must not be in use)
#   private-pipewire.sh restart DIR     stop whatever a killed run left in DIR, then start
#   private-pipewire.sh env DIR         print the variables a client needs (eval-able)
#   private-pipewire.sh tone DIR GAIN_DB [SECONDS]
#                                       play a 1 kHz sine at GAIN_DB dBFS (replaces any tone);
#                                       LEFT_DB:RIGHT_DB plays each channel at its own level
#   private-pipewire.sh tone-on DIR SINK GAIN_DB [SECONDS]
#                                       as tone, into SINK, beside the tones of other sinks
#   private-pipewire.sh sink DIR NAME DESCRIPTION
#                                       add a second null sink NAME, shown as DESCRIPTION
#   private-pipewire.sh unload-sink DIR NAME
#                                       unload a sink added with sink; sink adds it again
#   private-pipewire.sh silence DIR     stop every tone
#   private-pipewire.sh kill DIR        kill the pulse server abruptly (SIGKILL), as a crash would
#   private-pipewire.sh freeze DIR      stop the pulse server (SIGSTOP), as a hung one would be
#   private-pipewire.sh stop DIR        stop the tone and every server, remove DIR
#   private-pipewire.sh pids DIR        print the pids of the server processes, one a line
#   private-pipewire.sh run -- CMD...   start in a fresh folder, run CMD with the env, stop
#
# DIR/server.pid is the pulse server's, as with private-pulse.sh, which serves env, the tones,
# the second sinks and silence here unchanged. Every process is started in the background and stopped by its pid.
#
# PipeWire schedules a node only when a driver drives its graph: the null sink is made a
# driver, and start returns only once its monitor has delivered audio to a recording.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly PULSE_SCRIPT=$here/../pulse/private-pulse.sh
readonly SINK=sonabar_null
readonly RATE=44100
readonly CHANNELS=2
# Started in this order, stopped in the reverse one.
readonly SERVERS=(bus pipewire wireplumber server)

die() {
  echo "private-pipewire: $*" >&2
  exit 1
}

absolute() {
  case "$1" in
    /*) echo "$1" ;;
    *) echo "$PWD/$1" ;;
  esac
}

# Running, and not just a zombie waiting for a parent that has moved on to reap it.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ "$stat" != Z* ]]
}

alive() {
  [ -s "$1" ] && running "$(cat "$1")"
}

# SIGTERM, then SIGKILL if the process has not gone within half a second.
stop_pid() {
  local pidfile=$1 signal
  [ -s "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  for signal in TERM KILL; do
    running "$pid" || break
    kill -"$signal" "$pid" 2>/dev/null || true
    for _ in $(seq 25); do
      running "$pid" || break
      sleep 0.02
    done
  done
  rm -f "$pidfile"
}

server_env() {
  local dir=$1
  SERVER_ENV=(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime"
    XDG_CONFIG_HOME="$dir/home/.config" DBUS_SESSION_BUS_ADDRESS="$(cat "$dir/bus.addr")"
    PIPEWIRE_RUNTIME_DIR="$dir/runtime")
  # Root may raise its threads to real-time priority, which the private PulseAudio server is
  # not allowed either; without the capability PipeWire keeps ordinary scheduling.
  [ "$(id -u)" -eq 0 ] && SERVER_ENV=(setpriv --inh-caps=-sys_nice --bounding-set=-sys_nice
    "${SERVER_ENV[@]}")
  return 0
}

write_config() {
  local dir=$1 config=$1/home/.config/pipewire
  mkdir -p "$config/pipewire-pulse.conf.d" "$config/pipewire.conf.d"
  # The graph runs at the tone's and the meter's rate: resampled, a tone that breaks off on a
  # loaded machine rings above its own level for a buffer, which would read as a fault.
  # SONABAR_PIPEWIRE_RATE sets another, e.g. 48000 as most users' graphs run.
  local graph_rate=${SONABAR_PIPEWIRE_RATE:-$RATE}
  [[ "$graph_rate" =~ ^[1-9][0-9]*$ ]] || die "SONABAR_PIPEWIRE_RATE is a whole number"
  cat >"$config/pipewire.conf.d/sonabar.conf" <<EOF
context.properties = {
    default.clock.rate = $graph_rate
    default.clock.allowed-rates = [ $graph_rate ]
}
EOF
  cat >"$config/pipewire-pulse.conf.d/sonabar.conf" <<EOF
pulse.properties = {
    server.address = [ "unix:$dir/native" ]
}
EOF
  # Clients look for a cookie even with anonymous auth; give them one of their own.
  head -c 256 /dev/urandom >"$dir/cookie"
  printf 'autospawn = no\n' >"$dir/client.conf"
}

start_server() {
  local dir=$1 name=$2
  shift 2
  "${SERVER_ENV[@]}" "$@" </dev/null >"$dir/$name.log" 2>&1 &
  echo $! >"$dir/$name.pid"
}

pulse() {
  "$PULSE_SCRIPT" "$@"
}

as_client() {
  local dir=$1 vars
  shift
  mapfile -t vars < <(pulse env "$dir")
  env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" \
    "${vars[@]}" "$@"
}

# Whether a recording from the default source receives audio: bytes, not a RUNNING state.
delivers() {
  local dir=$1 bytes
  bytes=$(as_client "$dir" timeout 1 parecord --latency-msec=20 --raw --format=s16le \
    --rate="$RATE" --channels="$CHANNELS" 2>/dev/null | wc -c) || true
  [ "${bytes:-0}" -gt 0 ]
}

cmd_start() {
  local dir=$1
  mkdir -p "$dir"
  alive "$dir/server.pid" && die "a server already runs in $dir"
  mkdir -p "$dir/home/.config" "$dir/runtime"
  chmod 700 "$dir/runtime"
  rm -f "$dir/native"
  write_config "$dir"

  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$dir/bus.addr" </dev/null \
    >"$dir/bus.log" 2>&1 &
  echo $! >"$dir/bus.pid"
  for _ in $(seq 100); do
    [ -s "$dir/bus.addr" ] && break
    alive "$dir/bus.pid" || die "the session bus did not start: $(cat "$dir/bus.log")"
    sleep 0.05
  done
  server_env "$dir"
  start_server "$dir" pipewire pipewire
  # The session manager and the pulse server connect to pipewire's socket when they start.
  for _ in $(seq 300); do
    [ -S "$dir/runtime/pipewire-0" ] && break
    alive "$dir/pipewire.pid" || break
    sleep 0.05
  done
  start_server "$dir" wireplumber wireplumber
  start_server "$dir" server pipewire-pulse

  # Bounds, not delays: on a loaded machine the servers may take many seconds to answer.
  local ready=""
  for _ in $(seq 300); do
    if as_client "$dir" pactl info >/dev/null 2>&1; then
      ready=1
      break
    fi
    if ! alive "$dir/server.pid" || ! alive "$dir/pipewire.pid"; then break; fi
    sleep 0.1
  done
  if [ -n "$ready" ]; then
    # The pulse server's null sink is a driver of its own: it runs the graph on its timer. It
    # is shown as PulseAudio shows its null sink, so clients list the same names on both.
    as_client "$dir" pactl load-module module-null-sink sink_name="$SINK" rate="$RATE" \
      channels="$CHANNELS" "sink_properties=\"device.description='Null Output'\"" >/dev/null
    as_client "$dir" pactl set-default-sink "$SINK"
    as_client "$dir" pactl set-default-source "$SINK.monitor"
    for _ in $(seq 30); do
      delivers "$dir" && return 0
      alive "$dir/server.pid" || break
    done
  fi
  tail -n 20 "$dir"/pipewire.log "$dir"/wireplumber.log "$dir"/server.log >&2 || true
  cmd_stop_servers "$dir"
  die "the servers in $dir did not deliver audio"
}

cmd_stop_servers() {
  local dir=$1 i
  for ((i = ${#SERVERS[@]} - 1; i >= 0; i--)); do
    # A frozen server must be woken to end on SIGTERM.
    [ -s "$dir/${SERVERS[i]}.pid" ] && kill -CONT "$(cat "$dir/${SERVERS[i]}.pid")" 2>/dev/null
    stop_pid "$dir/${SERVERS[i]}.pid"
  done
}

cmd_pids() {
  local dir=$1 name
  for name in "${SERVERS[@]}"; do
    [ "$name" = bus ] && continue
    alive "$dir/$name.pid" && cat "$dir/$name.pid"
  done
  return 0
}

cmd_stop() {
  local dir=$1
  [ -d "$dir" ] || return 0
  pulse silence "$dir"
  cmd_stop_servers "$dir"
  rm -rf "$dir"
}

cmd_run() {
  [ "${1:-}" = "--" ] && shift
  [ $# -gt 0 ] || die "run needs a command"
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/sonabar-pipewire.XXXXXX")
  trap 'cmd_stop "$dir"' EXIT
  cmd_start "$dir"
  local status=0 vars
  mapfile -t vars < <(pulse env "$dir")
  env "${vars[@]}" SONABAR_PULSE_DIR="$dir" "$@" || status=$?
  exit "$status"
}

main() {
  local command=${1:-}
  shift || true
  if [ "$command" != run ]; then
    [ -n "${1:-}" ] || die "missing DIR"
    local dir
    dir=$(absolute "$1")
    shift
    set -- "$dir" "$@"
  fi
  case "$command" in
    start) cmd_start "$1" ;;
    restart) cmd_stop "$1" && cmd_start "$1" ;;
    env | tone | tone-on | sink | unload-sink | silence | kill | freeze) pulse "$command" "$@" ;;
    stop) cmd_stop "$1" ;;
    pids) cmd_pids "$1" ;;
    run) cmd_run "$@" ;;
    *) die "usage: private-pipewire.sh start|restart|env|tone|tone-on|sink|unload-sink|silence|kill|freeze|stop|pids DIR ... | run -- CMD" ;;
  esac
}

main "$@"
