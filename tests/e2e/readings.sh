# Checks on the meter's readings trace (lines like "readings [  -6.0] [  -6.0]"), to be
# sourced after desktop-session.sh.

readonly READING_TOLERANCE_DB=0.1

# On a loaded machine the tone's player may underrun: the sink then plays silence, read as
# "-inf" on both channels, and fades the tone back in, read as both channels below the tone by
# the same amount. Such buffers say nothing about the meter, so up to this many in a stretch
# are let through; any other reading off the target is a fault.
readonly READINGS_MAX_DISTURBED=8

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

# Of the readings lines on standard input, prints those that are not a disturbance of the
# tone at TARGET (LEFT:RIGHT for a level of each): the meter's own faults.
readings_faults() {
  local target=$1
  awk -F'[][]' -v left="${target%%:*}" -v right="${target#*:}" -v tol="$READING_TOLERANCE_DB" '
    function number(text) { return text ~ /^ *-?[0-9]+\.[0-9]$/ }
    $2 ~ /^ *-inf$/ && $4 ~ /^ *-inf$/ { next }
    number($2) && number($4) {
      below_left = left - $2; below_right = right - $4; apart = below_left - below_right
      if (below_left > 0 && below_right > 0 && (apart < 0 ? -apart : apart) <= tol + 1e-9) next
    }
    { print }'
}

# Requires the COUNT readings from line FIRST on to be at TARGET dB (LEFT:RIGHT for a level of
# each), disturbances of the tone aside.
readings_hold_at() {
  local target=$1 first=$2 count=${3:-40}
  local last=$((first + count - 1))
  readings_wait "$last" 10
  local off faults disturbed
  off=$(readings_off_target "$first" "$last" "$target")
  faults=$(readings_faults "$target" <<<"$off")
  disturbed=$(($(grep -c . <<<"$off" || true) - $(grep -c . <<<"$faults" || true)))
  [ -z "$faults" ] || fail "readings $first to $last left $target dB:
$(head -n 5 <<<"$faults")"
  [ "$disturbed" -le "$READINGS_MAX_DISTURBED" ] ||
    fail "readings $first to $last: $disturbed buffers of a disturbed tone"
  local levels="$target dB on both channels"
  [[ "$target" == *:* ]] && levels="${target%%:*} dB left, ${target#*:} dB right"
  note "readings $first to $last: $levels${off:+ ($disturbed of a disturbed tone)}"
}

# Waits for the first reading at TARGET from line START on, then requires the next COUNT
# lines to hold there: the level must settle, then hold.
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
  readings_hold_at "$target" "$line" "$count"
}
