# The settings dialog driven from outside with the mouse and keyboard, as a user would, to be
# sourced after desktop-session.sh. Places are in the dialog's client area: panel offset plus
# the control's own place, aimed at the middle of a box or at a check box's square (the
# caption stands left of it).
#
#   dialog_open METER            right-button press on the meter; prints the dialog's id
#   dialog_click DIALOG CONTROL  one left click on a control named below
#   dialog_type DIALOG CONTROL TEXT
#                                click a box, select all its text and type TEXT over it
#   dialog_ok DIALOG             click "OK" and wait until the dialog has closed
#   dialog_choose DIALOG CONTROL STEPS
#                                open a drop-down with a click, move STEPS items down its
#                                list with the keyboard and take that item with Return
#   dialog_region_print DIALOG CONTROL
#                                a checksum of the pixels where CONTROL is drawn (empty
#                                without xwd and netpbm)
#   dialog_region_wait DIALOG CONTROL EXPECTED [SECS]
#                                wait until CONTROL is drawn as EXPECTED (a checksum from
#                                dialog_region_print); false if it is not within SECS
# shellcheck shell=bash

readonly DIALOG_NAME='^Sonabar$'

# name: click x, click y, then the drawn area as left, top, width, height.
declare -rA DIALOG_CONTROLS=(
  [Edit1]="221 134 203 122 36 24"        # calibration box, Panel2 at 7,96
  [Edit2]="221 196 203 184 36 24"        # decay box
  [CheckBox2]="156 330 32 322 133 16"    # "Always on top"
  [LockSet]="89 480 8 472 89 17"         # "LockSettings", outside Panel2
  [passwordbox]="232 480 112 468 145 25" # with its label "Password to unlock"
  [Label14]="0 0 282 152 40 16"          # the headroom value
  [Button1]="297 484 265 472 64 25"      # "OK"
  [ComboBox1]="191 524 67 512 249 24"    # the input's drop-down, Panel3 at 7,504
)

dialog_control() {
  local place=${DIALOG_CONTROLS[$1]:-}
  [ -n "$place" ] || fail "no place known for dialog control $1"
  echo "$place"
}

# Prints a visible "Sonabar" window other than the ids given (e.g. an error box over it).
# shellcheck disable=SC2120  # the callers that pass ids are in other files
dialog_wait_other() {
  local deadline=$((SECONDS + $(patience 10))) id
  while [ "$SECONDS" -lt "$deadline" ]; do
    for id in $(xdotool_here search --onlyvisible --name "$DIALOG_NAME" 2>/dev/null || true); do
      [[ " $* " == *" $id "* ]] || {
        echo "$id"
        return 0
      }
    done
    sleep 0.1
  done
  return 1
}

dialog_open() {
  local meter=$1
  xdotool_here mousemove --window "$meter" 60 200 click 3
  local dialog
  dialog=$(dialog_wait_other) || fail "a right-button press on the meter opened no dialog"
  # The first click must land on a mapped, focused window.
  xdotool_here windowactivate --sync "$dialog" 2>/dev/null || true
  sleep 0.3
  echo "$dialog"
}

dialog_click() {
  local dialog=$1 x y
  read -r x y _ < <(dialog_control "$2")
  xdotool_here mousemove --window "$dialog" "$x" "$y" click 1
  sleep 0.2
}

dialog_type() {
  local dialog=$1 control=$2 text=$3
  dialog_click "$dialog" "$control"
  xdotool_here key --clearmodifiers ctrl+a
  xdotool_here type --delay 40 -- "$text"
  sleep 0.2
}

dialog_choose() {
  local dialog=$1 control=$2 steps=$3
  dialog_click "$dialog" "$control"
  for _ in $(seq "$steps"); do xdotool_here key --clearmodifiers Down; done
  xdotool_here key --clearmodifiers Return
  sleep 0.2
}

dialog_closed() { ! window_visible "$DIALOG_NAME"; }

dialog_ok() {
  dialog_click "$1" Button1
  eventually 10 dialog_closed || fail "\"OK\" did not close the dialog"
}

dialog_region_print() {
  command -v xwd >/dev/null && command -v xwdtopnm >/dev/null || return 0
  local dialog=$1 left top width height
  read -r _ _ left top width height < <(dialog_control "$2")
  xwd -display ":$DISPLAY_NUMBER" -id "$dialog" -silent | xwdtopnm 2>/dev/null |
    pnmcut -left "$left" -top "$top" -width "$width" -height "$height" 2>/dev/null | md5sum
}

# The lock's password check is a deliberately slow digest (seconds under the address
# sanitizer, whose allocator the crypto library goes through), and the dialog redraws only
# once it is done: a single look right after a click may catch the box in between.
dialog_region_wait() {
  local dialog=$1 control=$2 expected=$3 seconds=${4:-5}
  [ -n "$expected" ] || return 0
  local deadline=$((SECONDS + $(patience "$seconds")))
  until [ "$(dialog_region_print "$dialog" "$control")" = "$expected" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
