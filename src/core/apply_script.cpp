/*
 * Builds the root shell script as a list of lines joined by line feeds, with a final line feed.
 * Every script starts with bash in strict mode and three quoted variables: the job label, the job
 * path and the state path. The default port appends only the removal steps. Any other port appends
 * the full install: stop the old job, end custom sshd processes, pause, copy the job and state
 * files into place as root:wheel 644, start sshd on the port, pause, probe it with nc, and only
 * then bootstrap and enable the job. Paths are quoted once, in the assignments, and later lines
 * refer to the variables.
 */
#include "core/apply_script.h"

#include "core/settings.h"
#include "core/shell_words.h"

#include <QStringList>

namespace quorvane {
namespace {

// `NAME="value"`; a value with characters the shell treats specially is escaped so the
// script reads back exactly that text (temporary paths come from the user's TMPDIR).
QString assignment(QLatin1String name, const QString& value) {
    // For example, name PORT and value 2222 give PORT="2222"; double_quoted_body escapes whatever
    // the shell would otherwise expand inside double quotes.
    return name + QStringLiteral("=\"") + double_quoted_body(value) + u'"';
}

// Each launchctl step ends in "|| true" because, under set -e, a job that is not loaded would
// otherwise abort the whole script. rm -f does not fail on a missing file.
QStringList stop_lines() {
    return {
        QStringLiteral("/bin/launchctl bootout system/$LABEL >/dev/null 2>&1 || true"),
        QStringLiteral("/bin/launchctl disable system/$LABEL >/dev/null 2>&1 || true"),
        QStringLiteral("/bin/launchctl unload -w \"$PLIST\" >/dev/null 2>&1 || true"),
        QStringLiteral("/bin/rm -f \"$PLIST\""),
    };
}

// Ends every process whose command line holds both "/usr/sbin/sshd" and "-p". The
// escaped slashes keep the filter's own command line from matching itself.
const QString END_CUSTOM_SERVERS = QStringLiteral(
    "/bin/ps ax -o pid= -o command= | /usr/bin/awk '/\\/usr\\/sbin\\/sshd/ && /-p/ {print $1}' "
    "| while read -r pid; do /bin/kill \"$pid\" >/dev/null 2>&1 || true; done");

} // namespace

QString build_apply_script(int port, const QString& plist_source, const QString& state_source) {
    QStringList lines = {
        QStringLiteral("#!/bin/bash"),
        QStringLiteral("set -euo pipefail"),
        assignment(QLatin1String("LABEL"), ALT_LABEL),
        assignment(QLatin1String("PLIST"), ALT_PLIST),
        assignment(QLatin1String("STATE"), STATE_FILE),
    };

    // With both the job and the state file removed, read_current_port finds neither and falls back
    // to DEFAULT_PORT.
    if (port == DEFAULT_PORT) {
        lines << stop_lines() << QStringLiteral("/bin/rm -f \"$STATE\"") << END_CUSTOM_SERVERS;
        return lines.join(u'\n') + u'\n';
    }

    // The support directory is created because the state file's folder may not exist yet. The
    // first pause lets the ended servers exit before the new sshd starts.
    lines << assignment(QLatin1String("SRC_PLIST"), plist_source)
          << assignment(QLatin1String("SRC_STATE"), state_source)
          << assignment(QLatin1String("PORT"), QString::number(port))
          << QStringLiteral("SUPPORT_DIR=\"$(/usr/bin/dirname \"$STATE\")\"")
          << QStringLiteral("/bin/mkdir -p \"$SUPPORT_DIR\"") << stop_lines() << END_CUSTOM_SERVERS
          << QStringLiteral("/bin/sleep 1") << QStringLiteral("/bin/cp \"$SRC_PLIST\" \"$PLIST\"")
          << QStringLiteral("/usr/sbin/chown root:wheel \"$PLIST\"")
          << QStringLiteral("/bin/chmod 644 \"$PLIST\"")
          << QStringLiteral("/bin/cp \"$SRC_STATE\" \"$STATE\"")
          << QStringLiteral("/usr/sbin/chown root:wheel \"$STATE\"")
          << QStringLiteral("/bin/chmod 644 \"$STATE\"")
          << u'"' + double_quoted_body(SSHD_BIN) + QStringLiteral("\" -p \"$PORT\"")
          << QStringLiteral("/bin/sleep 1")
          << QStringLiteral("if ! /usr/bin/nc -z -G 2 ") + LOOPBACK_HOST +
                 QStringLiteral(" \"$PORT\"; then")
          << QStringLiteral("  echo \"listener_not_open:${PORT}\" >&2")
          << QStringLiteral("  /bin/cat ") + ALT_ERR_LOG +
                 QStringLiteral(" >&2 2>/dev/null || true")
          << QStringLiteral("  exit 3") << QStringLiteral("fi")
          << QStringLiteral("/bin/launchctl bootstrap system \"$PLIST\" >/dev/null 2>&1 || true")
          << QStringLiteral("/bin/launchctl enable system/$LABEL >/dev/null 2>&1 || true");
    // The probe exits 3 with "listener_not_open:<port>" and the sshd error log on standard error.
    // Any other failing command ends the script with its own status through set -e.
    return lines.join(u'\n') + u'\n';
}

} // namespace quorvane
