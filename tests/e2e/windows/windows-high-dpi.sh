#!/usr/bin/env bash
# sonabar.exe under Wine at 200 % (192 dots per inch): the whole layout is twice the size and
# sharp, every pixel of the meter's face a block of four that matches the face at 100 %.
#
#   windows-high-dpi.sh PROGRAM.exe PREFIX_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop-session.sh"
source "$here/../readings.sh"
source "$here/wine-desktop.sh"

program=${1:?usage: windows-high-dpi.sh PROGRAM.exe PREFIX_DIR}
# Room for the window at twice its size.
export SONABAR_E2E_SCREEN=1600x1200x24
wine_session_begin "${2:?usage: windows-high-dpi.sh PROGRAM.exe PREFIX_DIR}"
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

# The meter's face and bars at one scale, as a PNM of the client area.
face_at() {
  local dpi=$1 out=$2
  wine_use_dpi "$dpi"
  wine_meter_start "$program"
  readings_settle_at -6.0 8 20 30
  local meter
  meter=$(window_wait '^ Sonabar$' 10) || true
  [ -n "$meter" ] || fail "no meter window at $dpi dpi"
  eval "$(xdotool_here getwindowgeometry --shell "$meter")"
  note "at $dpi dpi: client area $WIDTH x $HEIGHT"
  # The picture is taken while the tone holds the bars still.
  wine_pixel_shot "$SESSION_DIR/screen.png"
  pngtopnm "$SESSION_DIR/screen.png" | pnmcut "$X" "$Y" "$WIDTH" "$HEIGHT" >"$out"
  "$WINE_RUN" "$WINE_DIR" taskkill /im "$(basename "$program")" >/dev/null
  meter_wait_exit 10
  FACE_WIDTH=$WIDTH
  FACE_HEIGHT=$HEIGHT
}

face_at 96 "$SESSION_DIR/face1.pnm"
face_at 192 "$SESSION_DIR/face2.pnm"
[ "$FACE_WIDTH" -eq 240 ] && [ "$FACE_HEIGHT" -eq 774 ] ||
  fail "client area $FACE_WIDTH x $FACE_HEIGHT at 200 %, expected 240 x 774"
if [ -n "${SONABAR_E2E_ARTEFACTS:-}" ]; then
  mkdir -p "$SONABAR_E2E_ARTEFACTS"
  pnmtopng "$SESSION_DIR/face2.pnm" >"$SONABAR_E2E_ARTEFACTS/windows-meter-200.png"
fi
# What the canvas draws (the frame, the ticks and the bars; right of the scale's labels,
# below the lamp, above the readouts): at 200 % each of its pixels is a sharp 2 x 2 block of
# the 100 % picture's colour. The controls' text is the system's own at each size.
pnmcut 27 31 93 299 "$SESSION_DIR/face1.pnm" | pnmscale 2 >"$SESSION_DIR/face1x2.pnm"
pnmcut 54 62 186 598 "$SESSION_DIR/face2.pnm" >"$SESSION_DIR/face2cut.pnm"
if ! cmp -s "$SESSION_DIR/face1x2.pnm" "$SESSION_DIR/face2cut.pnm"; then
  cp "$SESSION_DIR"/face*.pnm "${SONABAR_E2E_ARTEFACTS:-$SESSION_DIR}/" 2>/dev/null || true
  fail "the face at 200 % is not the face at 100 % doubled, pixel for pixel"
fi
echo "PASS: at 200 % the client area is 240 x 774 and the face is the 100 % face doubled, pixel for pixel"
