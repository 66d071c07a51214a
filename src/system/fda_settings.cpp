/*
 * Tries System Settings addresses with `open` in order and returns the message tied to the first
 * one that exits 0.
 */
#include "system/fda_settings.h"

#include "core/settings.h"
#include "system/command.h"

namespace quorvane {

Outcome open_full_disk_access_settings() {
    const QString opened = QStringLiteral("Full Disk Access settings opened.");
    // The third entry, the Privacy & Security page without the Full Disk Access anchor, has its
    // own message that asks for the manual step.
    const struct {
        QString address;
        QString message;
    } attempts[] = {
        {FDA_SETTINGS_URLS.at(0), opened},
        {FDA_SETTINGS_URLS.at(1), opened},
        {QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension"),
         QStringLiteral(
             "Privacy & Security opened. Open Full Disk Access manually, then add sshd.")},
    };
    const Outcome failed{
        false, QStringLiteral("Could not open System Settings. Open Full Disk Access manually.")};
    for (const auto& attempt : attempts) {
        try {
            // A non-zero exit only moves on to the next address; only a failure to start `open`
            // ends the loop early.
            if (run_command({QStringLiteral("open"), attempt.address}).exit_status == 0) {
                return {true, attempt.message};
            }
        } catch (const CommandStartError&) {
            return failed; // without `open` no later attempt can succeed either
        }
    }
    return failed;
}

} // namespace quorvane
