/*
 * Runs the administrator step of changing the SSH port. The launchd plist, state text and root
 * script are staged in a temporary folder, the script runs as root through osascript, and the
 * result becomes an Outcome. applescript_command builds the AppleScript line and
 * classify_apply_failure reads osascript's failure text. apply_port_with_admin orders these steps
 * and, for a custom port, probes the listener afterwards.
 */
#include "system/apply.h"

#include "core/alt_plist.h"
#include "core/apply_script.h"
#include "core/current_port.h"
#include "core/shell_words.h"
#include "system/command.h"
#include "system/listener_probe.h"
#include "system/platform_error.h"
#include "system/shell_quote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace quorvane {
namespace {

void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write or a failed flush also counts as failure, so nothing later uses a partial
    // file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        throw PlatformError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
}

// $TMPDIR as the user set it, else /tmp. Not QDir::tempPath(): for a TMPDIR that does
// not exist it answers with an empty path, and the folder would land in "/".
QString user_temporary_location() {
    QString location = qEnvironmentVariable("TMPDIR");
    if (location.isEmpty()) {
        location = QStringLiteral("/tmp");
    }
    // Trailing slashes are stripped but a lone "/" is kept, so "/tmp/" joins to
    // "/tmp/quorvane-..." without a doubled slash.
    while (location.size() > 1 && location.endsWith(u'/')) {
        location.chop(1);
    }
    return location;
}

// Text of an AppleScript string literal's body.
QString applescript_escaped(const QString& text) {
    QString out = text;
    // Backslashes must be escaped first; otherwise the backslashes added for quotes would be
    // doubled.
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'"', QStringLiteral("\\\""));
    return out;
}

} // namespace

QString applescript_command(const QString& script_path) {
    // A path of shell-safe characters goes in as it is; any other is quoted for the
    // shell that `do shell script` starts, then escaped for the AppleScript string.
    const QString word = is_shell_safe_word(script_path)
                             ? script_path
                             : applescript_escaped(shell_quote(script_path));
    // For "/tmp/a b/apply.sh", shell_quote gives '/tmp/a b/apply.sh', which holds no " or \, so
    // the AppleScript escaping leaves it as it is.
    return QStringLiteral("do shell script \"/bin/bash ") + word +
           QStringLiteral("\" with administrator privileges");
}

Outcome classify_apply_failure(int port, const CommandResult& result) {
    // Detail comes from stderr, then stdout, then the exit status, so every failure message
    // carries something.
    QString detail = (result.err.isEmpty() ? result.out : result.err).trimmed();
    if (detail.isEmpty()) {
        detail = QStringLiteral("exit %1").arg(result.exit_status);
    }
    // Checks for osascript's cancel text or the -128 user-canceled code.
    if (detail.contains(QStringLiteral("User canceled")) ||
        detail.contains(QStringLiteral("(-128)"))) {
        return {false, QStringLiteral("Admin authorization canceled.")};
    }
    if (detail.contains(QStringLiteral("listener_not_open"))) {
        return {false,
                QStringLiteral("sshd did not open port %1. Keep Remote Login enabled. Detail: %2")
                    .arg(port)
                    .arg(detail)};
    }
    return {false, QStringLiteral("Failed to apply Port %1: %2").arg(port).arg(detail)};
}

Outcome apply_port_with_admin(int port, const QString& sshd_bin) {
    // DEFAULT_PORT means removal: the sshd binary is not required and no plist or state file is
    // written.
    const bool custom = port != DEFAULT_PORT;
    if (custom && !QFileInfo(sshd_bin).isFile()) {
        return {false, QStringLiteral("Missing ") + sshd_bin};
    }

    CommandResult result;
    {
        // Private to the current user (mode 0700); removed on every path out of this block.
        const QString location = user_temporary_location();
        QTemporaryDir folder(location + QStringLiteral("/quorvane-ssh-port-XXXXXX"));
        if (!folder.isValid()) {
            throw PlatformError(QStringLiteral("Cannot create a temporary folder in %1: %2")
                                    .arg(location, folder.errorString()));
        }
        const QString script = folder.filePath(QStringLiteral("apply.sh"));
        const QString plist = folder.filePath(QStringLiteral("alt.plist"));
        const QString state = folder.filePath(QStringLiteral("port.txt"));
        if (custom) {
            write_file(plist, build_alt_plist(port));
            write_file(state, state_file_text(port));
        }
        // The script receives the plist and state paths even for DEFAULT_PORT, when those files
        // were never written.
        write_file(script, build_apply_script(port, plist, state).toUtf8());
        if (!QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner)) {
            throw PlatformError(QStringLiteral("Cannot set the mode of %1").arg(script));
        }

        // Runs while the folder still exists. When the block ends, QTemporaryDir deletes the
        // staged files whether this returns or throws.
        result = run_command(
            {QStringLiteral("osascript"), QStringLiteral("-e"), applescript_command(script)});
    }

    if (result.exit_status != 0) {
        return classify_apply_failure(port, result);
    }
    if (!custom) {
        return {true,
                QStringLiteral("Custom SSH port removed. Only Remote Login port 22 remains.")};
    }
    // Gives the new sshd a moment to bind before the single probe. A slower start is reported as
    // failure even if the port opens later.
    QThread::msleep(200);
    if (!port_is_open(port)) {
        return {false, QStringLiteral(
                           "Apply reported success but %1 is not open. Test: nc -vz 127.0.0.1 %1")
                           .arg(port)};
    }
    return {true, QStringLiteral("SSH now also listens on %1 (sshd -p). Remote Login (22) stays "
                                 "enabled. Complete Full Disk Access steps in the guide window.")
                      .arg(port)};
}

} // namespace quorvane
