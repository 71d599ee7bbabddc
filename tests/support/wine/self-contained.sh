#!/usr/bin/env bash
# Windows programs of the build run from their own folder with nothing beside them: each
# imports only DLLs that every Windows has (no C++ runtime, winpthread or libgcc DLL).
#
#   self-contained.sh OBJDUMP PROGRAM.exe...
set -uo pipefail
objdump=$1
shift
system='^(kernel32|user32|gdi32|advapi32|comdlg32|comctl32|shell32|ole32|oleaut32|winmm|bcrypt|crypt32|msvcrt|ucrtbase|api-ms-win-.*)\.dll$'
failed=0
for program in "$@"; do
  imports=$("$objdump" -p "$program" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)
  others=$(echo "$imports" | grep -Ev "$system")
  if [ -n "$others" ]; then
    echo "self-contained: $(basename "$program") needs DLLs beside it: $others" >&2
    failed=1
  else
    echo "self-contained: $(basename "$program") imports only $(echo $imports)"
  fi
done
exit "$failed"
