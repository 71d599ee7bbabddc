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
#   private-pulse.sh sink DIR NAME DESCRIPTION
#                                       add a second null sink NAME, shown as DESCRIPTION (its
#                                       monitor "NAME.monitor", "Monitor of DESCRIPTION"); the
#                                       defaults stay as they are
#   private-pulse.sh unload-sink DIR NAME
#                                       unload a sink added with sink, as a device unplugged;
#                                       sink adds it again
#   private-pulse.sh tone-on DIR SINK GAIN_DB [SECONDS]
#                                       as tone, into SINK, beside the tones of other sinks
#   private-pulse.sh silence DIR        stop every tone
#   private-pulse.sh kill DIR           kill the server abruptly (SIGKILL), as a crash would
#   private-pulse.sh freeze DIR         stop the server (SIGSTOP), as a hung one would be
#   private-pulse.sh stop DIR           stop the tone and the server, remove DIR
#   private-pulse.sh run -- CMD...      start in a fresh folder, run CMD with the env, stop
#
# The tones are sines of 1 kHz starting at phase 0 unless SONABAR_TONE_HZ and
# SONABAR_TONE_PHASE (in percent of a cycle) say otherwise.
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

# The files of the tone into SINK: the default sink's are DIR/tone.*, another's DIR/tone-SINK.*.
tone_files() {
  local dir=$1 sink=$2
  TONE=$dir/tone
  [ "$sink" = "$SINK" ] || TONE=$dir/tone-$sink
}

silence_tone() {
  local dir=$1 sink=$2
  tone_files "$dir" "$sink"
  kill_pid "$TONE-player.pid"
  kill_pid "$TONE-source.pid"
  rm -f "$TONE.fifo"
}

cmd_silence() {
  local dir=$1 player sink
  silence_tone "$dir" "$SINK"
  for player in "$dir"/tone-*-player.pid; do
    [ -e "$player" ] || continue
    sink=${player#"$dir/tone-"}
    silence_tone "$dir" "${sink%-player.pid}"
  done
}

cmd_tone() {
  local dir=$1
  shift
  play_tone "$dir" "$SINK" "$@"
}

cmd_tone_on() {
  local dir=$1 sink=${2:-}
  [ -n "$sink" ] || die "tone-on needs a sink"
  shift 2
  play_tone "$dir" "$sink" "$@"
}

play_tone() {
  local dir=$1 sink=$2 gain=${3:-} seconds=${4:-3600}
  shift 4 || shift $#
  local effects=("$@")
  local number='-?[0-9]+([.][0-9]+)?'
  [[ "$gain" =~ ^$number(:$number)?$ ]] || die "tone needs a gain in dB, e.g. -6 or -6:-20"
  [[ "$seconds" =~ ^[0-9]+([.][0-9]+)?$ ]] || die "tone length must be a number of seconds"
  alive "$dir/server.pid" || die "no server runs in $dir"
  local left=${gain%%:*} right=${gain#*:} sink_index
  local hz=${SONABAR_TONE_HZ:-1000} phase=${SONABAR_TONE_PHASE:-0}
  [[ "$hz" =~ ^$number$ && "$phase" =~ ^$number$ ]] || die "SONABAR_TONE_HZ and _PHASE are numbers"
  sink_index=$(as_client "$dir" pactl list short sinks | awk -v name="$sink" '$2 == name { print $1 }')
  [ -n "$sink_index" ] || die "no sink $sink"
  silence_tone "$dir" "$sink"
  tone_files "$dir" "$sink"
  mkfifo "$TONE.fifo"
  # One long sine rather than a looping player, which would leave gaps; no dither, so the
  # peak is the sine's own. Each output channel takes the sine at its own power in dB.
  sox -D -n -t raw -r "$RATE" -e signed -b 16 -c "$CHANNELS" - \
    synth "$seconds" sine "$hz" 0 "$phase" "${effects[@]}" remix -m "1p$left" "1p$right" \
    >"$TONE.fifo" 2>"$TONE.log" &
  echo $! >"$TONE-source.pid"
  # A second of buffer: on a loaded machine the player may wait that long for its turn, and
  # a short buffer would run dry, leaving the sink to play silence. Replacing the tone drops
  # what is buffered, since the old player's stream goes with it.
  local latency=${SONABAR_TONE_LATENCY_MSEC:-1000}
  [[ "$latency" =~ ^[1-9][0-9]*$ ]] || die "SONABAR_TONE_LATENCY_MSEC is a whole number"
  client_command "$dir" pacat --latency-msec="$latency" --raw --format=s16le --rate="$RATE" \
    --channels="$CHANNELS" -d "$sink"
  "${CLIENT[@]}" <"$TONE.fifo" >>"$TONE.log" 2>&1 &
  echo $! >"$TONE-player.pid"
  # Wait until the player's stream plays into the sink, so the tone is on when this returns.
  for _ in $(seq 150); do
    if as_client "$dir" pactl list short sink-inputs 2>/dev/null |
      awk -v sink="$sink_index" '$2 == sink { found = 1 } END { exit !found }'; then
      return 0
    fi
    alive "$TONE-player.pid" || break
    sleep 0.1
  done
  cat "$TONE.log" >&2 || true
  die "the tone did not start"
}

cmd_sink() {
  local dir=$1 name=${2:-} description=${3:-}
  [[ "$name" =~ ^[A-Za-z0-9_]+$ ]] || die "sink needs a name of letters, digits and _"
  [ -n "$description" ] || die "sink needs a description"
  [[ "$description" != *[\'\"]* ]] || die "a sink's description holds no quotes"
  alive "$dir/server.pid" || die "no server runs in $dir"
  [ -s "$dir/sink-$name.module" ] && die "sink $name is loaded already"
  # The module's arguments are parsed twice: the outer quotes for the module, the inner ones
  # for the sink's properties.
  as_client "$dir" pactl load-module module-null-sink sink_name="$name" rate="$RATE" \
    channels="$CHANNELS" "sink_properties=\"device.description='$description'\"" \
    >"$dir/sink-$name.module"
}

cmd_unload_sink() {
  local dir=$1 name=${2:-}
  [ -s "$dir/sink-$name.module" ] || die "no sink $name was added"
  as_client "$dir" pactl unload-module "$(cat "$dir/sink-$name.module")"
  rm -f "$dir/sink-$name.module"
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
    tone-on) cmd_tone_on "$@" ;;
    sink) cmd_sink "$@" ;;
    unload-sink) cmd_unload_sink "$@" ;;
    wobble) cmd_tone "$1" "${2:-}" 3600 tremolo 2 80 ;;
    silence) cmd_silence "$1" ;;
    kill) cmd_kill "$1" ;;
    freeze) alive "$1/server.pid" && kill -STOP "$(cat "$1/server.pid")" ;;
    stop) cmd_stop "$1" ;;
    run) cmd_run "$@" ;;
    *) die "usage: private-pulse.sh start|restart|env|tone|tone-on|wobble|sink|unload-sink|silence|kill|freeze|stop DIR ... | run -- CMD" ;;
  esac
}

main "$@"
