#pragma once
// Reads the port back out of an installed LaunchDaemon job definition.

#include <QByteArray>

#include <optional>

namespace quorvane {

// The port that follows "-p" in the job's ProgramArguments, from the XML or the binary
// property-list form. A marker followed by a whole number outside 1..65535 is passed
// over; a marker followed by anything else, or any damage to the document, gives no port.
std::optional<int> port_from_launchd_plist(const QByteArray& bytes);

} // namespace quorvane
