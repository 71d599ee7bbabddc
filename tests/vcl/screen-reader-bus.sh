#!/usr/bin/env bash
# The suite's screen reader checks, asked as a screen reader on Linux asks: the suite runs on
# an X server of its own (Xvfb) with a private accessibility bus (at-spi-bus-launcher), and
# the window driver puts its questions over that bus through pyatspi (atspi_reader.py)
# rather than to the toolkit inside the process. The toolkit's bridge writes no warning.
#
#   screen-reader-bus.sh VCL_TESTS GTEST_FILTER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop-session.sh"
source "$here/../e2e/accessibility-bus.sh"

tests=${1:?usage: screen-reader-bus.sh VCL_TESTS GTEST_FILTER}
filter=${2:?usage: screen-reader-bus.sh VCL_TESTS GTEST_FILTER}
[ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "python3-pyatspi is missing"

session_begin --no-sound
accessibility_bus_traps
accessibility_bus_start
status=0
# The meter's own environment on this desktop: its display, folders and bus, and the
# sanitizers' allowances for the system's libraries when they are on.
meter_environment
"${METER_ENV[@]}" SONABAR_SCREEN_READER="$here/../support/driver/atspi_reader.py" \
  "$tests" --gtest_filter="$filter" 2>"$SESSION_DIR/tests.err" || status=$?
cat "$SESSION_DIR/tests.err" >&2
[ "$status" -eq 0 ] || fail "the screen reader's checks failed"
if grep -q 'qt.accessibility' "$SESSION_DIR/tests.err"; then
  fail "the toolkit's accessibility bridge warned: $(grep 'qt.accessibility' "$SESSION_DIR/tests.err")"
fi
echo "PASS: read over the accessibility bus, no warnings"
