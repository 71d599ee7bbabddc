#!/usr/bin/env bash
# The settings as the system's own registry tool sees them after a save of the Windows
# program: reg.exe lists the sixteen values under the key, each with its registry type.
#
#   registry-query.sh WINE_RUN TOOL   (WINE_RUN runs a Windows program in the test prefix)
set -euo pipefail
run=$1
tool=$2
key='HKCU\Software\Halvane\Sonabar'

"$run" reg delete "$key" /f >/dev/null 2>&1 || true
"$run" "$tool" save
listing=$("$run" reg query "$key" | tr -d '\r')
echo "$listing"

expected="cal REG_SZ -18
decay REG_SZ 2
amber REG_DWORD 0x1
ontop REG_DWORD 0x0
PeakHold REG_DWORD 0x0
dbScale REG_DWORD 0x0
ABLR REG_DWORD 0x0
Msix REG_DWORD 0x1
AColor REG_DWORD 0xff00
BColor REG_DWORD 0xff00
MColor REG_DWORD 0xff00
SColor REG_DWORD 0xff00
password REG_SZ
Locked REG_DWORD 0x1
input REG_SZ
mode REG_DWORD 0x0"
expected=$(echo "$expected" | LC_ALL=C sort -f)
# One line per value, "name type data", the password's data left out: it is a fresh digest;
# an empty text ("input", the default input) shows no data.
# The registry lists values in an order of its own.
actual=$(echo "$listing" |
  awk 'NF >= 2 && $2 ~ /^REG_/ { if ($1 == "password" || NF == 2) print $1, $2; else print $1, $2, $3 }' |
  LC_ALL=C sort -f)
if [ "$actual" != "$expected" ]; then
  echo "registry-query: reg.exe shows another set of values; expected:" >&2
  echo "$expected" >&2
  exit 1
fi
password=$(echo "$listing" | awk '$1 == "password" { print $3 }')
case "$password" in
  '$pbkdf2-sha256$'*) ;;
  *) echo "registry-query: the password is not stored as its digest: $password" >&2; exit 1 ;;
esac
"$run" reg delete "$key" /f >/dev/null
echo "registry-query: the sixteen values, with their types"
