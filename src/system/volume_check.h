#pragma once
// Shows from the outside, the way Skarvel logs in, whether the second sshd can read a
// mounted transfer volume.

#include "core/outcome.h"
#include "core/settings.h"

#include <QString>

namespace quorvane {

inline constexpr double SSH_PROBE_TIMEOUT_SEC = 25.0;

// Probes the port, takes the first transfer volume and has the server on `port` count
// its files over SSH (public key only, never prompting). Every failure, of the
// platform too, comes back as a failed Outcome, with a terminal line for a manual check
// where one can help.
Outcome verify_alt_port_volume_access(qint64 port, const QString& volumes_root = VOLUMES_DIR,
                                      double ssh_timeout_sec = SSH_PROBE_TIMEOUT_SEC);

// The current user's login name.
QString current_login_name();

} // namespace quorvane
