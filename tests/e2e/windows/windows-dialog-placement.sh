#!/usr/bin/env bash
# sonabar.exe under Wine at 100, 150, 175 and 200 % on a 1920 x 1080 screen: the settings
# dialog opens centred and whole inside the screen's work area (at its top where it is taller
# than the work area, as at 200 %), owned by the meter (no
# taskbar button of its own, always above it), and Escape leaves the dialog but never closes
# the meter.
#
#   windows-dialog-placement.sh PROGRAM.exe PREFIX_DIR WINDOW_PLACE.exe
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop-session.sh"
source "$here/../readings.sh"
source "$here/wine-desktop.sh"

program=${1:?usage: windows-dialog-placement.sh PROGRAM.exe PREFIX_DIR WINDOW_PLACE.exe}
window_place=${3:?usage: windows-dialog-placement.sh PROGRAM.exe PREFIX_DIR WINDOW_PLACE.exe}
export SONABAR_E2E_SCREEN=1920x1080x24
wine_session_begin "${2:?usage: windows-dialog-placement.sh PROGRAM.exe PREFIX_DIR WINDOW_PLACE.exe}"
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6


placed_at() {
  local dpi=$1
  wine_use_dpi "$dpi"
  wine_meter_start "$program"
  readings_settle_at -6.0 4 20 30
  local meter dialog place
  meter=$(window_wait '^ Sonabar$' 10) || true
  [ -n "$meter" ] || fail "no meter window at $dpi dpi"
  xdotool_here mousemove --window "$meter" 8 200 click 3
  dialog=$(window_wait '^Sonabar$' 10) || true
  [ -n "$dialog" ] || fail "a right click did not open the settings dialog at $dpi dpi"
  place=$("$WINE_RUN" "$WINE_DIR" "$window_place" "Sonabar" | tr -d '\r') ||
    fail "the settings dialog is not shown at $dpi dpi"
  note "at $dpi dpi the dialog stands at: $place"
  local left top right bottom wleft wtop wright wbottom owner=${place##*| }
  read -r left top right bottom _ wleft wtop wright wbottom _ <<<"$place"
  if [ $((bottom - top)) -gt $((wbottom - wtop)) ]; then
    # Taller than the work area (200 % of a 1080-line screen leaves 540 lines, fewer than the
    # dialog's): its caption at the top, where it can be dragged, the rest as far as it goes.
    [ "$left" -ge "$wleft" ] && [ "$top" -eq "$wtop" ] && [ "$right" -le "$wright" ] ||
      fail "at $dpi dpi the dialog ($left,$top)-($right,$bottom), taller than the work area ($wleft,$wtop)-($wright,$wbottom), does not stand at its top"
    note "at $dpi dpi the dialog is $((bottom - top)) px tall, the work area $((wbottom - wtop)): it stands at the top"
  else
    [ "$left" -ge "$wleft" ] && [ "$top" -ge "$wtop" ] && [ "$right" -le "$wright" ] &&
      [ "$bottom" -le "$wbottom" ] || fail "at $dpi dpi the dialog ($left,$top)-($right,$bottom) is not inside the work area ($wleft,$wtop)-($wright,$wbottom)"
  fi
  # Centred across by its designed size, which the system's frame misses by a few pixels.
  local margin=$(((left - wleft) - (wright - right)))
  [ "${margin#-}" -le $((dpi / 16)) ] || fail "at $dpi dpi the dialog is not centred across: $((left - wleft)) px left of it, $((wright - right)) right"
  [ "$owner" = " Sonabar" ] || fail "the dialog's owner is '$owner', not the meter"
  # Escape in the dialog leaves it; the same key in the meter leaves the meter running.
  xdotool_here key Escape
  eventually 10 bash -c "! DISPLAY=:$DISPLAY_NUMBER xdotool search --onlyvisible --name '^Sonabar\$' >/dev/null" ||
    fail "Escape did not leave the dialog at $dpi dpi"
  xdotool_here mousemove --window "$meter" 60 380 click 1
  xdotool_here key Escape
  sleep 1
  process_running "$METER_PID" || fail "Escape closed the meter at $dpi dpi"
  "$WINE_RUN" "$WINE_DIR" taskkill /im "$(basename "$program")" >/dev/null
  meter_wait_exit 10
  [ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after the close request at $dpi dpi"
}

for dpi in 96 144 168 192; do placed_at "$dpi"; done
echo "PASS: at 100, 150, 175 and 200 % the settings dialog opens centred inside the work area, owned by the meter; Escape leaves the dialog and never the meter"
