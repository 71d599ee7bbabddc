# The meter's device error box, found and dismissed from outside as a user would, to be
# sourced after desktop-session.sh. Only its caption can be read from outside: the box's text
# is neither exposed to X nor copied to the clipboard on this platform.

readonly ERROR_BOX_NAME='^ Peak Programme Meter Error$'

error_boxes() {
  xdotool_here search --onlyvisible --name "$ERROR_BOX_NAME" 2>/dev/null || true
}

# Waits for the error box and prints the window id of the one on top. Buffers that come back
# while a box is open are handled as usual, and may fail again; the meter shows one box per
# failure of the device, but wait until no more appear all the same, then take the top one,
# which is the one that answers the keyboard.
error_box_wait() {
  [ -n "$(window_wait "$ERROR_BOX_NAME" "${1:-10}")" ] ||
    fail "no \" Peak Programme Meter Error\" box appeared"
  local boxes previous=""
  while :; do
    sleep 0.5
    boxes=$(error_boxes)
    [ "$boxes" = "$previous" ] && break
    previous=$boxes
  done
  local count
  count=$(grep -c . <<<"$boxes")
  [ "$count" -eq 1 ] || note "note: $count error boxes are open, one over the other"
  # Listed bottom to top, as the windows are stacked.
  tail -n 1 <<<"$boxes"
}

# Presses the box's OK button from the keyboard: focus the box, then Return.
error_box_dismiss() {
  local box=$1
  xdotool_here windowfocus --sync "$box"
  xdotool_here key --clearmodifiers Return
}
