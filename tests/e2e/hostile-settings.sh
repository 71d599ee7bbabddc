#!/usr/bin/env bash
# Settings files the meter must neither hang on, stall on, damage nor follow, one case a row,
# each under the same desktop and -6 dBFS tone: the meter starts and reads, SIGTERM ends it
# with exit code 0, and the file is as the case expects afterwards. Settings found
# unavailable at the start are left alone: the close writes nothing there, says nothing and
# opens no box, and ends within 5 s. Prints a table with the time from start to the first
# reading and the exit code of each case.
#
#   hostile-settings.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/settings-file.sh"

program=${1:?usage: hostile-settings.sh PROGRAM}

# The first reading must come well within this, whatever the file (the lock's longest wait
# is 3 s, so a hang or a stall shows). Generous: a loaded machine or a sanitizer build starts
# slowly.
readonly FIRST_READING_LIMIT_MS=${SONABAR_FIRST_READING_LIMIT_MS:-8000}
readonly APPLICATION_BOX_NAME='^Sonabar$'

SETTINGS_DIR=""
ELSEWHERE=""

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A regedit export of the meter's key: UTF-16LE with a byte-order mark, Windows line ends.
write_utf16_export() {
  printf '\xff\xfe'
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n"cal"="-18"\r\n"left"=dword:00000064\r\n"top"=dword:00000064\r\n\r\n' \
    'HKEY_CURRENT_USER\Software\Halvane\Sonabar' | iconv -f UTF-8 -t UTF-16LE
}

# Just under the 4 MiB limit: the key with a calibration, then blank lines.
write_huge_file() {
  settings_seed left=100 top=100
  printf '"cal"="-18"\r\n' >>"$SETTINGS_FILE"
  head -c $((4 * 1024 * 1024 - 256)) /dev/zero | tr '\0' '\n' >>"$SETTINGS_FILE"
}

# Each case: prepare, then check after the close. Prepare runs with a fresh settings folder.
prepare_fifo() { mkfifo "$SETTINGS_FILE"; }
check_fifo() { [ -p "$SETTINGS_FILE" ] || fail "the FIFO was replaced"; }

prepare_fifo_link() {
  mkfifo "$ELSEWHERE"
  ln -s "$ELSEWHERE" "$SETTINGS_FILE"
}
check_fifo_link() {
  [ -L "$SETTINGS_FILE" ] && [ -p "$ELSEWHERE" ] || fail "the link or its FIFO was replaced"
}

prepare_huge() { write_huge_file; }
check_huge() {
  [ "$(stat -c %s "$SETTINGS_FILE")" -gt $((4 * 1024 * 1024 - 4096)) ] ||
    fail "the blank lines of the huge file were lost"
  settings_expect_dword showMS 1
}

prepare_utf16() { write_utf16_export >"$SETTINGS_FILE"; }
check_utf16() {
  [ "$(head -c 2 "$SETTINGS_FILE" | od -An -tx1 | tr -d ' ')" = fffe ] ||
    fail "the export lost its UTF-16LE byte-order mark"
  local text
  text=$(iconv -f UTF-16LE -t UTF-8 <"$SETTINGS_FILE") || fail "the export no longer decodes as UTF-16LE"
  grep -q '^"cal"="-18"' <<<"$text" || fail "the export lost its calibration"
  grep -q '^"showMS"=dword:00000001' <<<"$text" || fail "the close did not save into the export:
$text"
}

prepare_symlink() {
  settings_seed left=100 top=100
  mv "$SETTINGS_FILE" "$ELSEWHERE"
  ln -s "$ELSEWHERE" "$SETTINGS_FILE"
}
check_symlink() {
  [ -L "$SETTINGS_FILE" ] || fail "the linked settings file was replaced by a file of its own"
  grep -q '^"showMS"=dword:00000001' "$ELSEWHERE" || fail "the save did not reach the link's target"
}

prepare_lock_link() {
  settings_seed left=100 top=100
  ln -s "$ELSEWHERE" "$SETTINGS_FILE.lock"
}
check_lock_link() {
  [ ! -e "$ELSEWHERE" ] || fail "the lock's dangling link made the meter create its target"
  [ -L "$SETTINGS_FILE.lock" ] || fail "the lock's link was replaced"
}

# case: what it is, the readings it must show (its calibration applied or not), and whether
# its settings are unavailable (so they are left alone at close).
readonly CASES=(
  "fifo|a FIFO as settings.reg|-6.0|unavailable"
  "fifo_link|settings.reg linked to a FIFO|-6.0|unavailable"
  "huge|4 MiB of blank lines after cal -18|12.0|saved"
  "utf16|a regedit export in UTF-16LE with cal -18|12.0|saved"
  "symlink|settings.reg linked to a file elsewhere|-6.0|saved"
  "lock_link|a dangling link at settings.reg.lock|-6.0|unavailable"
)

# Waits for the first reading; prints the milliseconds since START.
first_reading_ms() {
  local start=$1
  while [ "$(readings_count)" -lt 1 ]; do
    process_running "$METER_PID" || fail "the meter ended before its first reading"
    [ $(($(now_ms) - start)) -lt "$FIRST_READING_LIMIT_MS" ] ||
      fail "no reading within $FIRST_READING_LIMIT_MS ms"
    sleep 0.01
  done
  echo $(($(now_ms) - start))
}

# What a user finds of the settings: every entry of the settings folder and of the place a
# link leads to, with its kind, size and time of change.
settings_listing() {
  # The place a link leads to may not be there.
  { find "$SETTINGS_DIR" "$ELSEWHERE" -printf '%p %y %s %T@\n' 2>/dev/null || true; } | sort
}

# SIGTERM. Settings left alone must see nothing at all: the meter ends within the limit, with
# no box, and the folder is as the start left it.
close_meter() {
  local expect=$1
  if [ "$expect" != unavailable ]; then
    kill -TERM "$METER_PID"
    meter_wait_exit 10
    return
  fi
  local listing
  listing=$(settings_listing)
  kill -TERM "$METER_PID"
  # Nothing is tried, so nothing can hold the close up.
  meter_ends_within 5 "$APPLICATION_BOX_NAME"
  [ "$(settings_listing)" = "$listing" ] || fail "$name: the close touched the settings:
$(settings_listing)"
}

session_begin
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
SETTINGS_DIR=$(dirname "$SETTINGS_FILE")
ELSEWHERE=$SESSION_DIR/elsewhere

rows=()
for row in "${CASES[@]}"; do
  IFS='|' read -r name what level expect <<<"$row"
  rm -rf "$SETTINGS_DIR" "$ELSEWHERE"
  mkdir -p "$SETTINGS_DIR"
  "prepare_$name"

  start=$(now_ms)
  meter_start "$program"
  ms=$(first_reading_ms "$start")
  # The level shows whether the case's calibration was read.
  deadline=$((SECONDS + 10))
  until grep -qxF "readings [  $level] [  $level]" "$METER_LOG"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$name: no reading at $level; last: $(
      grep '^readings ' "$METER_LOG" | tail -n 1)"
    sleep 0.05
  done
  close_meter "$expect"
  [ "$METER_STATUS" -eq 0 ] || fail "$name: exit code $METER_STATUS, expected 0"
  meter_stderr_clean
  "check_$name"
  rows+=("$(printf '%-10s %8s %5s  %s' "$name" "$ms" "$METER_STATUS" "$what")")
done

printf '%-10s %8s %5s  %s\n' case "first ms" exit "settings file"
printf '%s\n' "${rows[@]}"
echo "PASS: FIFO, linked FIFO, huge file, UTF-16LE export, linked file and dangling lock link:" \
  "each read within ${FIRST_READING_LIMIT_MS} ms, closed with exit code 0, file as expected," \
  "unavailable ones left alone"
