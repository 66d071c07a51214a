#pragma once
// The mounted volumes that can be a camera card or a transfer disk.

#include "core/settings.h"

#include <QStringList>

namespace quorvane {

// Paths `volumes_root + "/" + name` of the folders directly in `volumes_root`, sorted by
// lower-cased name (code point order, stable), without symbolic links, dot names and
// macOS's own volumes. Any problem only makes the list shorter; it never fails.
QStringList list_transfer_volumes(const QString& volumes_root = VOLUMES_DIR);

} // namespace quorvane
