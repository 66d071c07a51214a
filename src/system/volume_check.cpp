/*
 * Checks the second sshd end to end. First a local nc probe of the port, then the first transfer
 * volume found, then an ssh login as the current user that runs a count command on that volume.
 * classify_volume_probe judges the result. Every exception becomes a failed Outcome, and the
 * time-out and probe-error messages include a line to run by hand.
 */
#include "system/volume_check.h"

#include "system/command.h"
#include "system/listener_probe.h"
#include "system/volume_verdict.h"
#include "system/volumes.h"

#include <QProcessEnvironment>

#include <pwd.h>
#include <unistd.h>

namespace quorvane {

QString current_login_name() {
    // Asks the password database first and falls back to $USER when there is no entry or no name.
    if (const passwd* entry = ::getpwuid(::getuid());
        entry != nullptr && entry->pw_name != nullptr) {
        return QString::fromLocal8Bit(entry->pw_name);
    }
    return QString::fromLocal8Bit(qgetenv("USER"));
}

Outcome verify_alt_port_volume_access(qint64 port, const QString& volumes_root,
                                      double ssh_timeout_sec) {
    try {
        // Probing first gives a quick, specific message instead of waiting for the ssh connect
        // time-out.
        if (!port_is_open(port)) {
            return {false,
                    QStringLiteral("Port %1 is not listening. Click Apply again, then Verify.")
                        .arg(port)};
        }
    } catch (const std::exception& error) {
        return {false, QStringLiteral("Could not check port %1: %2")
                           .arg(port)
                           .arg(QString::fromLocal8Bit(error.what()))};
    }

    const QStringList volumes = list_transfer_volumes(volumes_root);
    if (volumes.isEmpty()) {
        return {false, QStringLiteral("No camera/transfer disk under /Volumes. Mount the disk, "
                                      "then click Verify again.")};
    }

    // Only the first volume is tested, although the whole list is passed on for classification.
    const QString volume = volumes.first();
    const QString login = current_login_name();
    const QString manual = manual_count_line(port, login, volume);
    // Host keys are neither checked nor recorded, BatchMode stops every prompt and only public
    // keys are offered, so the probe never waits for input.
    const QStringList argv = {
        QStringLiteral("ssh"),
        QStringLiteral("-p"),
        QString::number(port),
        QStringLiteral("-o"),
        QStringLiteral("StrictHostKeyChecking=no"),
        QStringLiteral("-o"),
        QStringLiteral("UserKnownHostsFile=/dev/null"),
        QStringLiteral("-o"),
        QStringLiteral("BatchMode=yes"),
        QStringLiteral("-o"),
        QStringLiteral("ConnectTimeout=8"),
        QStringLiteral("-o"),
        QStringLiteral("PreferredAuthentications=publickey"),
        login + QStringLiteral("@127.0.0.1"),
        remote_count_command(volume),
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // When SSH_AUTH_SOCK is absent it is added empty, so the child's environment always defines
    // it.
    if (!env.contains(QStringLiteral("SSH_AUTH_SOCK"))) {
        env.insert(QStringLiteral("SSH_AUTH_SOCK"), QString());
    }

    CommandResult result;
    try {
        result = run_command(argv, ssh_timeout_sec, env);
    } catch (const CommandTimeout&) {
        return {false, QStringLiteral("SSH to port %1 timed out.\n\nRun in Terminal:\n%2")
                           .arg(port)
                           .arg(manual)};
    } catch (const std::exception& error) {
        return {false, QStringLiteral("SSH probe failed: %1\n\nRun in Terminal:\n%2")
                           .arg(QString::fromLocal8Bit(error.what()), manual)};
    }
    return classify_volume_probe(port, volumes, result, manual);
}

} // namespace quorvane
