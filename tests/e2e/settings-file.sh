# The meter's settings file as a user would find it, to be sourced after desktop-session.sh.

readonly SETTINGS_KEY='[HKEY_CURRENT_USER\Software\Halvane\Sonabar]'

# Writes a settings file holding the given "name=dword" pairs (decimal values) under the key.
settings_seed() {
  mkdir -p "$(dirname "$SETTINGS_FILE")"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n%s\r\n' "$SETTINGS_KEY"
    local pair
    for pair in "$@"; do
      printf '"%s"=dword:%08x\r\n' "${pair%%=*}" "${pair#*=}"
    done
  } >"$SETTINGS_FILE"
}

# The lines of the meter's key, from its header to the next key or the end.
settings_key_lines() {
  tr -d '\r' <"$SETTINGS_FILE" | awk -v key="$SETTINGS_KEY" '
    /^\[/ { inside = ($0 == key); next }
    inside'
}

# Fails unless the key holds NAME exactly once, as a dword of the decimal VALUE.
settings_expect_dword() {
  local name=$1 value=$2
  [ -f "$SETTINGS_FILE" ] || fail "no settings file at $SETTINGS_FILE"
  local lines expected
  lines=$(settings_key_lines | grep -i "^\"$name\"=" || true)
  expected=$(printf '"%s"=dword:%08x' "$name" "$value")
  [ "$lines" = "$expected" ] || fail "settings: expected $expected, found '${lines:-nothing}' in
$(cat "$SETTINGS_FILE")"
}

# A fingerprint of the stored settings: the file's checksum, and any temporary file a write
# left beside it.
settings_fingerprint() {
  if [ -f "$SETTINGS_FILE" ]; then md5sum <"$SETTINGS_FILE"; else echo "no file"; fi
  find "$(dirname "$SETTINGS_FILE")" -name '.settings.reg.*' 2>/dev/null
}
