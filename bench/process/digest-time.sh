#!/usr/bin/env bash
# The lock password's digest (PBKDF2-HMAC-SHA256, 600 000 rounds) on both systems: OpenSSL's
# libcrypto in the Linux build, the system's BCrypt in the Windows build under Wine. Each
# figure is the median wall time of whole runs of the settings tool, less the median of runs
# that check a one-round digest, so starting the process (and Wine) is not counted.
#
#   digest-time.sh LINUX_TOOL WINE_RUN WINDOWS_TOOL [RUNS]
# e.g. bench/process/digest-time.sh build/debug/tests/settings/sonabar_settings_tool \
#        build/windows/wine/run build/windows/tests/settings/sonabar_settings_tool.exe 5
set -euo pipefail
linux=$1
run=$2
windows=$3
runs=${4:-5}

password=$(printf %s 'Hunter2' | od -An -tx1 | tr -d ' \n')
# One round of PBKDF2 over "passwd" with the salt "salt".
cheap='$pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw='
passwd=$(printf %s 'passwd' | od -An -tx1 | tr -d ' \n')

median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

for side in linux windows; do
  if [ "$side" = linux ]; then tool=("$linux"); else tool=("$run" "$windows"); fi
  "${tool[@]}" verify "$cheap" "$passwd" >/dev/null  # warm: the first Wine start boots its prefix
  full=$(median_ms "${tool[@]}" digest "$password")
  base=$(median_ms "${tool[@]}" verify "$cheap" "$passwd")
  echo "$side: digest $((full - base)) ms (whole run $full ms, start-up $base ms; median of $runs)"
done
