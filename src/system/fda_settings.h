#pragma once
// Brings the Full Disk Access list of System Settings on screen.

#include "core/outcome.h"

namespace quorvane {

// Tries the two Full Disk Access addresses, then the Privacy & Security page, with
// `open`, stopping at the first that macOS accepts. When none is accepted, or `open`
// cannot be started, the failure asks the user to open the pane by hand.
Outcome open_full_disk_access_settings();

} // namespace quorvane
