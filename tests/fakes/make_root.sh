#!/bin/bash
# Builds a folder that mirrors the absolute paths of the root script: real tools where
# they are harmless, recording fakes where the real one would change the machine.
set -euo pipefail
root=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$root/bin" "$root/usr/bin" "$root/usr/sbin" "$root/Library/LaunchDaemons" \
         "$root/Library/Application Support" "$root/var/log"
for tool in bash cp chmod mkdir rm cat; do
  ln -sf "$(type -P "$tool")" "$root/bin/$tool"
done
for tool in dirname awk head wc tr; do
  ln -sf "$(type -P "$tool")" "$root/usr/bin/$tool"
done
ln -sf "$here/root/launchctl" "$root/bin/launchctl"
ln -sf "$here/root/ps" "$root/bin/ps"
ln -sf "$here/root/kill" "$root/bin/kill"
ln -sf "$here/root/sleep" "$root/bin/sleep"
ln -sf "$here/root/chown" "$root/usr/sbin/chown"
ln -sf "$here/root/sshd" "$root/usr/sbin/sshd"
ln -sf "$here/nc" "$root/usr/bin/nc"
