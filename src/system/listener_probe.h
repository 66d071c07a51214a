#pragma once
// Does something on this Mac accept TCP connections on a port? Asked of macOS's nc.

#include "core/settings.h"

#include <QString>

namespace quorvane {

// Runs `nc -z -G <whole seconds, at least 1> <host> <port>` and answers whether it
// exited 0. Throws CommandStartError when nc cannot be started.
bool port_is_open(qint64 port, const QString& host = LOOPBACK_HOST, double timeout_sec = 1.0);

// The whole seconds given to nc's -G for `timeout_sec`.
qint64 probe_timeout_seconds(double timeout_sec);

} // namespace quorvane
