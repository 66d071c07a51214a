/*
 * Turns the result of an ssh probe against a mounted volume into an ok flag and a message, without
 * running anything itself. remote_count_command builds the command the caller runs remotely: up to
 * five lines of search output with errors mixed in, then a marker line carrying the file count.
 * manual_count_line builds the equivalent terminal command for a password login.
 * classify_volume_probe joins both output streams and tests them in a fixed order: authentication
 * failure, access refused, a readable count, a plain successful exit, and finally a general
 * failure. scan_file_count reads the count back from the marker line.
 */
#include "system/volume_verdict.h"

#include "core/whole_number.h"
#include "system/shell_quote.h"

#include <QFileInfo>

namespace quorvane {
namespace {

// The prefix searched for in the probe output; it must match the marker text written literally
// into remote_count_command.
const QString COUNT_MARKER = QStringLiteral("__QRV_COUNT__=");

QString volume_name(const QString& path) {
    return QFileInfo(path).fileName();
}

// ", " between the names of the second and third volume, introduced as also mounted.
QString also_mounted(const QStringList& volumes) {
    // With one volume the suffix is empty. With four, /V/A, /V/B, /V/C and /V/D, only the second
    // and third are named: " (also mounted: B, C)".
    if (volumes.size() < 2) {
        return {};
    }
    QStringList names;
    for (qsizetype i = 1; i < volumes.size() && i < 3; ++i) {
        names << volume_name(volumes[i]);
    }
    return QStringLiteral(" (also mounted: %1)").arg(names.join(QStringLiteral(", ")));
}

} // namespace

// Counts a high surrogate followed by a low surrogate as one code point, so a truncated message
// never ends in half a pair.
QString left_code_points(const QString& text, qsizetype count) {
    qsizetype units = 0;
    for (qsizetype seen = 0; seen < count && units < text.size(); ++seen) {
        // A lone surrogate counts as one code point of one unit. Example: "a😀b" with count 2
        // reaches units 1, then 3, and gives "a😀".
        const bool pair = text[units].isHighSurrogate() && units + 1 < text.size() &&
                          text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

QString remote_count_command(const QString& volume_path) {
    // The path is quoted once and used in both searches.
    const QString path = shell_quote(volume_path);
    // The first search sends its errors into the five-line head, so "not permitted" can reach the
    // classifier. The second search drops its errors, so only the number follows the marker; tr
    // strips the padding wc may add.
    return QStringLiteral("find ") + path +
           QStringLiteral(" -type f 2>&1 | /usr/bin/head -n 5; /bin/echo __QRV_COUNT__=$(find ") +
           path + QStringLiteral(" -type f 2>/dev/null | /usr/bin/wc -l | /usr/bin/tr -d ' ')");
}

QString manual_count_line(qint64 port, const QString& login, const QString& volume_path) {
    // The path is quoted inside the count command, and the whole command is quoted again so ssh
    // passes it as one argument to the remote shell.
    const QString count =
        QStringLiteral("find ") + shell_quote(volume_path) + QStringLiteral(" -type f | wc -l");
    return QStringLiteral("ssh -p %1 %2@127.0.0.1 %3").arg(port).arg(login, shell_quote(count));
}

std::optional<qint64> scan_file_count(const QString& combined) {
    std::optional<qint64> count;
    // Every marker line is read and a later one replaces the earlier result, so the last marker
    // decides.
    for (const QStringView line : QStringView(combined).split(u'\n')) {
        const qsizetype at = line.indexOf(COUNT_MARKER);
        if (at >= 0) {
            count = parse_whole_number(line.mid(at + COUNT_MARKER.size()));
        }
    }
    return count;
}

Outcome classify_volume_probe(qint64 port, const QStringList& volumes, const CommandResult& result,
                              const QString& manual) {
    // Stdout and stderr are joined so each check sees both streams; the lower-cased copy makes the
    // text checks case-insensitive.
    const QString combined = (result.out + u'\n' + result.err).trimmed();
    const QString lower = combined.toLower();
    // Requires a non-empty list; only the first volume is named as the one probed.
    const QString volume = volume_name(volumes.first());

    // Requires a non-zero exit so that a successful listing whose file names contain these words
    // is not read as a login failure. The manual command is appended because the user must run it
    // themselves.
    if (result.exit_status != 0 && (lower.contains(QStringLiteral("permission denied")) ||
                                    lower.contains(QStringLiteral("authentication")) ||
                                    lower.contains(QStringLiteral("publickey")))) {
        return {false, QStringLiteral(
                           "Port is open, but passwordless SSH to this Mac failed (keys not set "
                           "up). That is OK for Quorvane (password auth).\n\n"
                           "After Full Disk Access for sshd, run this in Terminal and confirm a "
                           "number greater than 0 (not Operation not permitted):\n\n") +
                           manual};
    }
    // This check ignores the exit status: the remote command ends with echo, so a refused search
    // can still exit 0. Stderr is preferred for the detail, which is capped at 240 code points.
    if (lower.contains(QStringLiteral("not permitted"))) {
        const QString detail =
            left_code_points((result.err.isEmpty() ? result.out : result.err).trimmed(), 240);
        return {false,
                QStringLiteral(
                    "TCC still blocks volume access on port %1.\nDetail: %2\n\n"
                    "In Full Disk Access: enable /usr/sbin/sshd (checkbox ON), re-Apply this "
                    "port, remount the disk, then Verify again.")
                    .arg(port)
                    .arg(detail)};
    }
    const std::optional<qint64> count = scan_file_count(combined);
    if (result.exit_status == 0 && count) {
        // An empty volume still counts as success, but the message says so instead of starting
        // with "OK".
        if (*count == 0) {
            return {true,
                    QStringLiteral("Port %1 can read %2%3, but 0 files found. Disk may be empty — "
                                   "Quorvane will see the same.")
                        .arg(port)
                        .arg(volume, also_mounted(volumes))};
        }
        return {true, QStringLiteral(
                          "OK — port %1 can read %2: %3 file(s)%4. Set the same port in Skarvel "
                          "and start sync.")
                          .arg(QString::number(port), volume, QString::number(*count),
                               also_mounted(volumes))};
    }
    // A clean exit without a readable marker still reports success, but without a count.
    if (result.exit_status == 0) {
        return {true,
                QStringLiteral("SSH on port %1 succeeded for %2. Set the same port in Skarvel.")
                    .arg(port)
                    .arg(volume)};
    }
    // The detail falls back from stderr to stdout to "exit N" and is capped at 300 code points.
    QString detail = !result.err.isEmpty()   ? result.err
                     : !result.out.isEmpty() ? result.out
                                             : QStringLiteral("exit %1").arg(result.exit_status);
    detail = left_code_points(detail.trimmed(), 300);
    return {false, QStringLiteral("Probe failed on port %1.\n%2\n\nManual check:\n%3")
                       .arg(port)
                       .arg(detail, manual)};
}

} // namespace quorvane
