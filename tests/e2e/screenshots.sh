# Pictures of the session's screen and checks on their pixels, to be sourced after
# desktop-session.sh. Pictures need xwd (x11-apps), reading pixels also netpbm; without them
# there is no picture and the checks print nothing.
# shellcheck shell=bash

# A picture of the whole screen (or of window ID), kept when SONABAR_E2E_ARTEFACTS names a
# folder: as PNG where netpbm is installed, else in X's own dump format.
screenshot() {
  local name=$1 window=${2:-}
  [ -n "${SONABAR_E2E_ARTEFACTS:-}" ] || return 0
  command -v xwd >/dev/null || {
    note "note: xwd is missing, so there is no screenshot $name"
    return 0
  }
  mkdir -p "$SONABAR_E2E_ARTEFACTS"
  local dump=$SONABAR_E2E_ARTEFACTS/$name.xwd which=(-root)
  [ -n "$window" ] && which=(-id "$window")
  xwd -display ":$DISPLAY_NUMBER" "${which[@]}" -silent >"$dump" ||
    note "note: no screenshot $name"
  if command -v xwdtopnm >/dev/null && xwdtopnm "$dump" 2>/dev/null |
    pnmtopng >"$SONABAR_E2E_ARTEFACTS/$name.png" 2>/dev/null; then
    rm -f "$dump"
  fi
}

# The number of pixels in window ID that are strongly COLOUR (red or green); e.g. in a
# message box only the error icon has red ones.
colour_pixels() {
  command -v xwd >/dev/null && command -v xwdtopnm >/dev/null || return 0
  xwd -display ":$DISPLAY_NUMBER" -id "$1" -silent | xwdtopnm 2>/dev/null |
    pnmtopnm -plain 2>/dev/null | awk -v colour="$2" '
      # A plain PPM: "P3", width, height, the largest value, then red, green, blue per pixel.
      { for (i = 1; i <= NF; i++) {
          if (++k <= 4) { if (k == 4) max = $i; continue }
          c = (k - 5) % 3; v[c] = $i
          if (c < 2) continue
          strong = colour == "red" ? 0 : 1
          if (v[strong] > 0.7 * max && v[1 - strong] < 0.35 * max && v[2] < 0.35 * max) n++
      } }
      END { print n + 0 }'
}

# Whether window ID shows at least LEAST strongly COLOUR pixels; also true where the pixels
# cannot be read. A window is mapped before it is drawn, so callers wait for it with
# eventually: on a loaded machine the drawing may come late.
colour_pixels_at_least() {
  local count
  count=$(colour_pixels "$1" "$2")
  [ -z "$count" ] || [ "$count" -ge "$3" ]
}
