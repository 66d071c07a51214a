#pragma once
// Which custom port is active, as the two root-owned files record it. Nothing else is
// asked: not launchd, not the network.

#include "core/settings.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvane {

// The state file's content for `port`: its decimal digits and one line feed.
QByteArray state_file_text(int port);

// The port a state file's bytes record: strict UTF-8 (a byte-order mark is kept as a
// character), read by the whole-number rule, 1..65535; otherwise none.
std::optional<int> port_from_state_bytes(const QByteArray& bytes);

// The state file decides when it names a valid port, then the installed property list;
// every problem with either falls back silently, in the end to DEFAULT_PORT.
int read_current_port(const QString& state_file = STATE_FILE,
                      const QString& plist_file = ALT_PLIST);

} // namespace quorvane
