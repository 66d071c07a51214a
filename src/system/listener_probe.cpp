/*
 * Checks a local TCP port by running nc with a whole-second time limit.
 */
#include "system/listener_probe.h"

#include "system/command.h"

#include <cmath>

namespace quorvane {

qint64 probe_timeout_seconds(double timeout_sec) {
    // Values below one second, and NaN, become 1 because -G takes whole seconds. Larger values are
    // floored, so 2.7 becomes 2.
    if (!(timeout_sec >= 1.0)) { // below 1, and NaN
        return 1;
    }
    // Clamped at 1e15 before the conversion to an integer.
    return timeout_sec >= 1e15 ? qint64(1e15) : static_cast<qint64>(std::floor(timeout_sec));
}

bool port_is_open(qint64 port, const QString& host, double timeout_sec) {
    const CommandResult result = run_command(
        {QStringLiteral("nc"), QStringLiteral("-z"), QStringLiteral("-G"),
         QString::number(probe_timeout_seconds(timeout_sec)), host, QString::number(port)});
    return result.exit_status == 0;
}

} // namespace quorvane
