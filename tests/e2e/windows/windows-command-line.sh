#!/usr/bin/env bash
# sonabar.exe's command line as a Windows user meets it, started as a shortcut or a double
# click starts it, with no console: --help answers in a box titled "Sonabar" with the
# information icon, and ends with exit code 0 once it is answered; an argument it does not
# know is said so in such a box with the error icon, and ends with exit code 2. The meter
# window never opens, nothing goes to standard output, and nothing is saved.
#
#   windows-command-line.sh PROGRAM.exe PREFIX_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop-session.sh"
source "$here/../screenshots.sh"
source "$here/wine-desktop.sh"

program=${1:?usage: windows-command-line.sh PROGRAM.exe PREFIX_DIR}
wine_session_begin "${2:?usage: windows-command-line.sh PROGRAM.exe PREFIX_DIR}" --no-sound

# Runs the program with ARGUMENTS, answers its box with Return and checks that it ended with
# EXIT; ICON is "error" when the box must show the error icon, else "information".
answered_in_a_box() {
  local exit=$1 icon=$2
  shift 2
  wine_meter_start "$program" "$@"
  local box
  box=$(window_wait '^Sonabar$' 30) || true
  [ -n "$box" ] || fail "'$*' opened no box titled \"Sonabar\""
  window_visible '^ Sonabar$' && fail "'$*' opened the meter window"
  if [ "$icon" = error ]; then
    eventually 5 colour_pixels_at_least "$box" red 50 || fail "'$*': the box shows no error icon"
  else
    # Drawn by now, and with no red: the information icon is blue.
    sleep 1
    [ "$(colour_pixels "$box" red)" = 0 ] || fail "'$*': the box shows the error icon"
  fi
  screenshot "box$(tr -c 'a-z' '-' <<<"$*")"
  xdotool_here windowactivate --sync "$box" key Return 2>/dev/null || xdotool_here key Return
  meter_wait_exit 10
  [ "$METER_STATUS" -eq "$exit" ] || fail "'$*' ended with $METER_STATUS, expected $exit"
  [ ! -s "$SESSION_DIR/meter.out" ] || fail "'$*' wrote to standard output: $(cat "$SESSION_DIR/meter.out")"
}

answered_in_a_box 0 information --help
answered_in_a_box 0 information --version
answered_in_a_box 2 error --bogus
for name in left top showMS; do
  [ -z "$(settings_value "$name")" ] || fail "\"$name\" was saved by a command-line answer"
done
echo "PASS: --help and --version in an information box, exit 0; an unknown argument in an" \
  "error box, exit 2; no meter window, nothing saved"
