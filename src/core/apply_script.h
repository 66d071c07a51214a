#pragma once
// The one shell script that runs as root for an apply: it ends the earlier custom
// listener and, for a custom port, installs the job and state file and starts sshd.

#include <QString>

namespace quorvane {

// DEFAULT_PORT gives the 11-line removal script (the paths are unused); any other port
// the 31-line install script, which copies `plist_source` and `state_source` into place.
// The exit status is 0, 3 with "listener_not_open:<port>" when the port stays closed, or
// the status of the first command that failed.
QString build_apply_script(int port, const QString& plist_source, const QString& state_source);

} // namespace quorvane
