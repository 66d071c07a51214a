/*
 * Builds the real operation set; the lambdas are listed positionally in UiOperations' field order,
 * and each forwards to its system function.
 */
#include "ui/operations.h"

#include "core/current_port.h"
#include "system/apply.h"
#include "system/fda_settings.h"
#include "system/volume_check.h"

namespace quorvane {

UiOperations default_ui_operations() {
    return {
        [] { return read_current_port(); },
        [](int port) { return apply_port_with_admin(port); },
        [] { return open_full_disk_access_settings(); },
        [](qint64 port) { return verify_alt_port_volume_access(port); },
    };
}

} // namespace quorvane
