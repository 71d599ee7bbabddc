# Checks on the meter's readings trace (lines like "readings [  -6.0] [  -6.0]"), to be
# sourced after desktop-session.sh.

readonly READING_TOLERANCE_DB=0.1

# Prints the readings lines FIRST to LAST (1-based) that are not within the tolerance of
# TARGET dB on both channels (LEFT:RIGHT for a level of each); prints nothing when all are.
readings_off_target() {
  local first=$1 last=$2 target=$3
  grep '^readings ' "$METER_LOG" | sed -n "${first},${last}p" |
    awk -F'[][]' -v left="${target%%:*}" -v right="${target#*:}" -v tol="$READING_TOLERANCE_DB" '
      function near(text, target) {
        # A readout is six characters: a number with one decimal, or -inf.
        if (text !~ /^ *-?[0-9]+\.[0-9]$/) return 0
        d = text - target
        return (d < 0 ? -d : d) <= tol + 1e-9
      }
      !(near($2, left) && near($4, right)) { print }'
}

# Waits for the readings from line START on to reach TARGET dB on both channels (LEFT:RIGHT
# for a level of each), then requires the next COUNT lines all to stay there: the level must
# settle, then hold.
readings_settle_at() {
  local target=$1 start=$2 count=${3:-40} seconds=${4:-10}
  local deadline=$((SECONDS + $(patience "$seconds"))) line=$start
  while :; do
    readings_wait "$line" "$seconds"
    [ -z "$(readings_off_target "$line" "$line" "$target")" ] && break
    [ "$SECONDS" -lt "$deadline" ] || fail "the readings never reached $target dB; last: $(
      grep '^readings ' "$METER_LOG" | tail -n 1)"
    line=$((line + 1))
  done
  local last=$((line + count - 1))
  readings_wait "$last" "$seconds"
  local off
  off=$(readings_off_target "$line" "$last" "$target")
  [ -z "$off" ] || fail "readings $line to $last left $target dB:
$(echo "$off" | head -n 5)"
  local levels="$target dB on both channels"
  [[ "$target" == *:* ]] && levels="${target%%:*} dB left, ${target#*:} dB right"
  note "readings $line to $last: $levels"
}
