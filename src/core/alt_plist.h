#pragma once
// The LaunchDaemon job that makes launchd start the second sshd at every boot.

#include <QByteArray>

namespace quorvane {

// Apple's XML property-list form of the job for `port`, byte for byte the same for the
// same port: KeepAlive, Label, ProgramArguments (sshd -D -p <port>), RunAtLoad and the
// two log paths.
QByteArray build_alt_plist(int port);

} // namespace quorvane
