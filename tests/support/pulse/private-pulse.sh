#!/usr/bin/env bash
# A private PulseAudio server for tests: its own socket, home and runtime folder, a null sink
# at 44100 Hz stereo whose monitor is the default source, and an optional continuous tone.
# It touches no user state and needs no D-Bus, X or sound card; it also runs as root.
#
#   private-pulse.sh start DIR          start the server in DIR (created; must not be in use)
#   private-pulse.sh restart DIR        stop whatever a killed run left in DIR, then start
#   private-pulse.sh env DIR            print the variables a client needs (eval-able)
#   private-pulse.sh tone DIR GAIN_DB [SECONDS]
#                                       play a 1 kHz sine at GAIN_DB dBFS (replaces any tone);
#                                       LEFT_DB:RIGHT_DB plays each channel at its own level
#   private-pulse.sh wobble DIR GAIN_DB as tone, its loudness swinging twice a second, so that
#                                       the peak differs from one buffer to the next
#   private-pulse.sh silence DIR        stop the tone
#   private-pulse.sh kill DIR           kill the server abruptly (SIGKILL), as a crash would
#   private-pulse.sh freeze DIR         stop the server (SIGSTOP), as a hung one would be
#   private-pulse.sh stop DIR           stop the tone and the server, remove DIR
#   private-pulse.sh run -- CMD...      start in a fresh folder, run CMD with the env, stop
#
# How the audio travels to clients is the socket alone unless SONABAR_PULSE_SHM says
# otherwise at start: "posix" (POSIX shared memory), "memfd" (memfd shared memory, the
# server's default) or "none". SONABAR_TONE_LATENCY_MSEC sets the tone player's buffer (1000
# unless set).
#
# Every process is started in the background with its pid kept in DIR and stopped by it.
set -euo pipefail

readonly SINK=sonabar_null
readonly RATE=44100
readonly CHANNELS=2

die() {
  echo "private-pulse: $*" >&2
  exit 1
}

need_dir() {
  [ -n "${1:-}" ] || die "missing DIR"
}

# The socket path must not depend on the caller's working folder.
absolute() {
  case "$1" in
    /*) echo "$1" ;;
    *) echo "$PWD/$1" ;;
  esac
}

client_env() {
  local dir=$1
  echo "PULSE_SERVER=unix:$dir/native"
  echo "PULSE_COOKIE=$dir/cookie"
  echo "PULSE_CLIENTCONFIG=$dir/client.conf"
}

# Sets CLIENT to the command that runs a client tool against the private server only; env
# execs the tool, so a background CLIENT's $! is the tool's own pid.
client_command() {
  local dir=$1
  shift
  local vars
  mapfile -t vars < <(client_env "$dir")
  CLIENT=(env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY HOME="$dir/home"
    XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/.config" "${vars[@]}" "$@")
}

as_client() {
  client_command "$@"
  "${CLIENT[@]}"
}

# Running, and not just a zombie waiting for a parent that has moved on to reap it.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ "$stat" != Z* ]]
}

alive() {
  local pidfile=$1
  [ -s "$pidfile" ] && running "$(cat "$pidfile")"
}

# Stops the process in PIDFILE: SIGTERM, then SIGKILL if it has not gone within GRACE
# tenths of a second. Nothing here keeps state worth a long wait: the server takes two
# seconds over a clean exit, and pacat drains its buffer first.
stop_pid() {
  local pidfile=$1 grace=${2:-5}
  [ -s "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  if running "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq "$grace"); do
      running "$pid" || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      running "$pid" || break
      sleep 0.02
    done
  fi
  rm -f "$pidfile"
}

kill_pid() {
  local pidfile=$1
  [ -s "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  kill -KILL "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    running "$pid" || break
    sleep 0.02
  done
  rm -f "$pidfile"
}

cmd_start() {
  local dir=$1
  mkdir -p "$dir"
  alive "$dir/server.pid" && die "a server already runs in $dir"
  mkdir -p "$dir/home/.config" "$dir/runtime"
  chmod 700 "$dir/runtime"
  rm -f "$dir/native"
  # Clients look for a cookie even with anonymous auth; give them one of their own.
  head -c 256 /dev/urandom >"$dir/cookie"
  local shm_flags
  case "${SONABAR_PULSE_SHM:-none}" in
    none) shm_flags=(--disable-shm=yes) ;;
    posix) shm_flags=(--disable-shm=no --enable-memfd=no) ;;
    memfd) shm_flags=(--disable-shm=no --enable-memfd=yes) ;;
    *) die "SONABAR_PULSE_SHM is none, posix or memfd, not '$SONABAR_PULSE_SHM'" ;;
  esac
  printf 'autospawn = no\n' >"$dir/client.conf"

  local root_flags=()
  [ "$(id -u)" -eq 0 ] && root_flags=(--system=no)

  env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" \
    XDG_CONFIG_HOME="$dir/home/.config" \
    pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 "${shm_flags[@]}" \
    "${root_flags[@]}" --realtime=no --high-priority=no --log-target=stderr \
    -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1 auth-cookie-enabled=0" \
    -L "module-null-sink sink_name=$SINK rate=$RATE channels=$CHANNELS" \
    </dev/null >"$dir/server.log" 2>&1 &
  echo $! >"$dir/server.pid"

  # Bounds, not delays: on a loaded machine the server may take many seconds to answer.
  for _ in $(seq 300); do
    if as_client "$dir" pactl info >/dev/null 2>&1; then
      as_client "$dir" pactl set-default-sink "$SINK"
      as_client "$dir" pactl set-default-source "$SINK.monitor"
      return 0
    fi
    alive "$dir/server.pid" || break
    sleep 0.1
  done
  cat "$dir/server.log" >&2 || true
  kill_pid "$dir/server.pid"
  die "the server in $dir did not answer"
}

cmd_silence() {
  local dir=$1
  kill_pid "$dir/tone-player.pid"
  kill_pid "$dir/tone-source.pid"
  rm -f "$dir/tone.fifo"
}

cmd_tone() {
  local dir=$1 gain=${2:-} seconds=${3:-3600}
  shift 3 || shift $#
  local effects=("$@")
  local number='-?[0-9]+([.][0-9]+)?'
  [[ "$gain" =~ ^$number(:$number)?$ ]] || die "tone needs a gain in dB, e.g. -6 or -6:-20"
  [[ "$seconds" =~ ^[0-9]+([.][0-9]+)?$ ]] || die "tone length must be a number of seconds"
  alive "$dir/server.pid" || die "no server runs in $dir"
  local left=${gain%%:*} right=${gain#*:}
  cmd_silence "$dir"
  mkfifo "$dir/tone.fifo"
  # One long sine rather than a looping player, which would leave gaps; no dither, so the
  # peak is the sine's own. Each output channel takes the sine at its own power in dB.
  sox -D -n -t raw -r "$RATE" -e signed -b 16 -c "$CHANNELS" - \
    synth "$seconds" sine 1000 "${effects[@]}" remix -m "1p$left" "1p$right" >"$dir/tone.fifo" 2>"$dir/tone.log" &
  echo $! >"$dir/tone-source.pid"
  # A second of buffer: on a loaded machine the player may wait that long for its turn, and
  # a short buffer would run dry, leaving the sink to play silence. Replacing the tone drops
  # what is buffered, since the old player's stream goes with it.
  local latency=${SONABAR_TONE_LATENCY_MSEC:-1000}
  [[ "$latency" =~ ^[1-9][0-9]*$ ]] || die "SONABAR_TONE_LATENCY_MSEC is a whole number"
  client_command "$dir" pacat --latency-msec="$latency" --raw --format=s16le --rate="$RATE" \
    --channels="$CHANNELS" -d "$SINK"
  "${CLIENT[@]}" <"$dir/tone.fifo" >>"$dir/tone.log" 2>&1 &
  echo $! >"$dir/tone-player.pid"
  # Wait until the player's stream exists, so the tone is on when this returns.
  for _ in $(seq 150); do
    if as_client "$dir" pactl list short sink-inputs 2>/dev/null | grep -q .; then return 0; fi
    alive "$dir/tone-player.pid" || break
    sleep 0.1
  done
  cat "$dir/tone.log" >&2 || true
  die "the tone did not start"
}

cmd_kill() {
  local dir=$1
  kill_pid "$dir/server.pid"
}

cmd_stop() {
  local dir=$1
  [ -d "$dir" ] || return 0
  cmd_silence "$dir"
  stop_pid "$dir/server.pid" 3
  rm -rf "$dir"
}

cmd_run() {
  [ "${1:-}" = "--" ] && shift
  [ $# -gt 0 ] || die "run needs a command"
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/sonabar-pulse.XXXXXX")
  trap 'cmd_stop "$dir"' EXIT
  cmd_start "$dir"
  local status=0 vars
  mapfile -t vars < <(client_env "$dir")
  env "${vars[@]}" SONABAR_PULSE_DIR="$dir" "$@" || status=$?
  exit "$status"
}

main() {
  local command=${1:-}
  shift || true
  if [ "$command" != run ]; then
    need_dir "${1:-}"
    local dir
    dir=$(absolute "$1")
    shift
    set -- "$dir" "$@"
  fi
  case "$command" in
    start) cmd_start "$1" ;;
    restart) cmd_stop "$1" && cmd_start "$1" ;;
    env) client_env "$1" ;;
    tone) cmd_tone "$@" ;;
    wobble) cmd_tone "$1" "${2:-}" 3600 tremolo 2 80 ;;
    silence) cmd_silence "$1" ;;
    kill) cmd_kill "$1" ;;
    freeze) alive "$1/server.pid" && kill -STOP "$(cat "$1/server.pid")" ;;
    stop) cmd_stop "$1" ;;
    run) cmd_run "$@" ;;
    *) die "usage: private-pulse.sh start|restart|env|tone|wobble|silence|kill|freeze|stop DIR ... | run -- CMD" ;;
  esac
}

main "$@"
