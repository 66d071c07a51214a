#!/bin/bash
# Runs SCRIPT under bash with its absolute tool and system paths moved into ROOT. The
# awk filter's escaped path (\/usr\/sbin\/sshd) is not a path and stays as it is.
set -euo pipefail
root=$1
script=$2
mapped="$(dirname "$script")/.mapped-$(basename "$script")"
sed -E 's#(^|[^A-Za-z0-9_./\\])/(bin|usr/bin|usr/sbin|Library|var/log)/#\1'"$root"'/\2/#g' \
  "$script" > "$mapped"
export QV_FAKE_SCOPE_PID=${QV_FAKE_SCOPE_PID:-$$}
status=0
/bin/bash "$mapped" || status=$?
rm -f "$mapped"
exit "$status"
