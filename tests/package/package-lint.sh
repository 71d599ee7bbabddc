#!/usr/bin/env bash
# The Debian package as the desktop's own validators see it: packed from a build tree, it
# passes lintian with no error or warning (copyright file, changelog, manual page); its
# AppStream metainfo passes appstreamcli and names the two pictures; its desktop entry passes
# desktop-file-validate; its manual page renders without a warning; its PNG icons have an
# alpha channel, with (at least half) transparent corners.
#
#   package-lint.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: package-lint.sh BUILD_DIR}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in cpack lintian appstreamcli desktop-file-validate man; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done

folder=$(mktemp -d /tmp/sonabar-package.XXXXXX)
trap 'rm -rf "$folder"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$folder/out" -G DEB >"$folder/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -n 20 "$folder/cpack.log")"
debs=("$folder"/out/sonabar_*.deb)
[ -f "${debs[0]}" ] || fail "no package was made"
deb=${debs[0]}

# Root is warned against, not refused; the warning is not about the package.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$folder/lintian.log" 2>&1 || {
  cat "$folder/lintian.log" >&2
  fail "lintian found errors or warnings in $(basename "$deb")"
}
echo "lintian: $(grep -cv 'root privileges' "$folder/lintian.log" || true) remarks"

dpkg-deb -x "$deb" "$folder/root"
share=$folder/root/usr/share
for file in doc/sonabar/copyright doc/sonabar/changelog.gz man/man1/sonabar.1.gz \
  applications/sonabar.desktop; do
  [ -f "$share/$file" ] || fail "the package holds no /usr/share/$file"
done

metainfo=("$share"/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "the package holds no AppStream metainfo"
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli refused $(basename "${metainfo[0]}")"
[ "$(grep -c '<screenshot[ >]' "${metainfo[0]}")" -eq 2 ] || fail "the metainfo does not show the two pictures"
grep -q '<launchable type="desktop-id">sonabar.desktop</launchable>' "${metainfo[0]}" ||
  fail "the metainfo does not name the desktop entry"
desktop-file-validate "$share/applications/sonabar.desktop" || fail "the desktop entry does not validate"

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/sonabar.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"

/usr/bin/python3 - "$share"/icons/hicolor/*/apps/sonabar.png <<'PYEOF' || fail "an icon is not transparent"
import struct, sys, zlib
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
    if kind != 6 or depth != 8:
        sys.exit(f"{path}: no 8-bit alpha channel (colour type {kind})")
    chunks, at = b"", 8
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        if name == b"IDAT":
            chunks += data[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(chunks)
    # The first row is unfiltered; at 16 pixels a corner pixel is partly frame.
    if raw[0] != 0 or raw[4] > 128:
        sys.exit(f"{path}: the top left corner is not transparent (alpha {raw[4]})")
print(f"{len(sys.argv) - 1} icons with an alpha channel and transparent corners")
PYEOF
echo "PASS: lintian, appstreamcli, desktop-file-validate and man accept the package"
