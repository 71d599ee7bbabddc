# The Windows program under Wine on a desktop of its own, to be sourced by a bash script
# after desktop-session.sh: the same X server and private sound server, and a Wine prefix
# of the build (with the X11 graphics driver) whose registry holds the settings.
#
#   wine_session_begin PREFIX_DIR [--no-sound]
#                                   session_begin, then the prefix ready on this display
#   wine_meter_start PROGRAM.exe [ARGS...]
#                                   start the meter; METER_PID, its stderr in $METER_LOG
#   wine_reg ARGS...                run reg.exe in the prefix (add, delete, query)
#   settings_value NAME             the stored value's data as reg.exe shows it, or nothing
#   winepath_windows FILE           the Windows name of a file on the prefix's drive C:
#   wine_pixel_shot FILE            a PNG of the whole screen
#   wine_use_dpi DPI                the display's dots per inch for the programs started
#                                   next; the prefix's own comes back when the session ends
#
# The prefix's server is stopped on exit, so the next run starts it on its own display.
# shellcheck shell=bash disable=SC2034

WINE_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WINE_RUN=$WINE_HERE/../../support/wine/wine-run
WINE_DIR=""
readonly SETTINGS_KEY='HKCU\Software\Halvane\Sonabar'

wine_session_end() {
  local status=$?
  [ -n "$WINE_DIR" ] && "$WINE_RUN" "$WINE_DIR" --stop >/dev/null 2>&1
  # session_end ends the script with the status it was given.
  (exit "$status")
  session_end
}

wine_session_begin() {
  WINE_DIR=$1
  shift
  session_begin "$@"
  trap wine_session_end EXIT
  export DISPLAY=":$DISPLAY_NUMBER" SONABAR_WINE_GRAPHICS=x11
  # A server left by a run on another display would draw there.
  "$WINE_RUN" "$WINE_DIR" --stop >/dev/null 2>&1
  wine_reg delete "$SETTINGS_KEY" /f >/dev/null 2>&1 || true
}

wine_reg() {
  "$WINE_RUN" "$WINE_DIR" reg "$@" | tr -d '\r'
}

settings_value() {
  wine_reg query "$SETTINGS_KEY" /v "$1" 2>/dev/null | awk -v name="$1" '$1 == name { print $3 }'
}

wine_meter_start() {
  local program=$1
  shift
  [ -f "$program" ] || fail "no program at $program"
  meter_environment
  # Straight under Wine, not through wine-run: the trace must reach the log as it is written.
  "${METER_ENV[@]}" WINEPREFIX="$WINE_DIR/prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    timeout -k 5 120 wine "$program" "$@" </dev/null >"$SESSION_DIR/meter.out" 2>"$METER_LOG" &
  METER_PID=$!
}

# A file of the prefix's drive C: as Windows names it.
winepath_windows() {
  local path=$1 drive=$WINE_DIR/prefix/drive_c
  echo "C:${path#"$drive"}" | tr / '\\'
}

wine_pixel_shot() {
  xwd -root -display ":$DISPLAY_NUMBER" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$1"
}

readonly DPI_KEY='HKCU\Control Panel\Desktop'

wine_dpi_session_end() {
  local status=$?
  wine_reg delete "$DPI_KEY" /v LogPixels /f >/dev/null 2>&1
  (exit "$status")
  wine_session_end
}

wine_use_dpi() {
  trap wine_dpi_session_end EXIT
  wine_reg add "$DPI_KEY" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
  # The scale is read when the prefix's server starts.
  "$WINE_RUN" "$WINE_DIR" --stop >/dev/null 2>&1
}
