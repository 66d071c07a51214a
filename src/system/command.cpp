/*
 * Runs one child to completion through QProcess. The program is resolved on the given or inherited
 * PATH and put in its own process group when timed; both outputs are then decoded. A failed start
 * and a time-out come out as exceptions, while any exit status, a crash included, comes back as a
 * CommandResult.
 */
#include "system/command.h"

#include "core/utf8.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace quorvane {
namespace {

QString decode_output(const QByteArray& bytes) {
    QString text = decode_utf8(bytes);
    // "a\r\nb\rc" becomes "a\nb\nc". The \r\n pass must run first, or each pair would give two
    // newlines.
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    return text;
}

QString resolve_program(const QString& name, const std::optional<QProcessEnvironment>& env) {
    // A name containing a slash is taken as a path and is not searched for.
    if (name.contains(u'/')) {
        return name;
    }
    // When an environment is given, its PATH is searched, because that is the one the child
    // receives.
    const QString path =
        env ? env->value(QStringLiteral("PATH")) : QString::fromLocal8Bit(qgetenv("PATH"));
    const QString found =
        QStandardPaths::findExecutable(name, path.split(QDir::listSeparator(), Qt::SkipEmptyParts));
    if (found.isEmpty()) {
        throw CommandStartError(QStringLiteral("%1: %2")
                                    .arg(name, QString::fromLocal8Bit(std::strerror(ENOENT)))
                                    .toStdString());
    }
    return found;
}

int milliseconds(double seconds) {
    // Rounds up so a limit is never shortened: 0.0001 s becomes 1 ms, and anything above 2e9 ms is
    // clamped to fit an int.
    const double ms = std::ceil(seconds * 1000.0);
    if (!(ms >= 0)) { // negative, and NaN
        return 0;
    }
    return ms > 2e9 ? 2000000000 : static_cast<int>(ms);
}

} // namespace

CommandResult run_command(const QStringList& argv, std::optional<double> timeout_sec,
                          const std::optional<QProcessEnvironment>& env) {
    if (argv.isEmpty()) {
        throw CommandStartError("empty argument vector");
    }
    QProcess proc;
    proc.setProgram(resolve_program(argv.first(), env));
    proc.setArguments(argv.mid(1));
    proc.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (env) {
        proc.setProcessEnvironment(*env);
    }
    // A timed child leads its own process group, so a time-out ends everything it
    // started. Not when our input is a terminal: the child must stay in the terminal's
    // foreground group to be allowed to read it.
    const bool own_group = timeout_sec.has_value() && !::isatty(STDIN_FILENO);
    if (own_group) {
        // Runs in the child before exec, so the child's pid becomes the group id that kill(-pid)
        // targets.
        proc.setChildProcessModifier([] { ::setpgid(0, 0); });
    }

    proc.start(QIODevice::ReadOnly);
    if (!proc.waitForStarted(-1)) {
        throw CommandStartError(proc.errorString().toStdString());
    }
    const qint64 pid = proc.processId();
    const bool finished = proc.waitForFinished(timeout_sec ? milliseconds(*timeout_sec) : -1);
    // A child that ended just at the limit is not treated as a time-out.
    if (!finished && proc.state() != QProcess::NotRunning) {
        if (own_group) {
            ::kill(static_cast<pid_t>(-pid), SIGKILL);
        }
        proc.kill();
        proc.waitForFinished(-1);
        throw CommandTimeout("time limit passed");
    }

    CommandResult result;
    // QProcess gives the signal number as the exit code after a crash; negating it keeps it apart
    // from ordinary exit statuses.
    result.exit_status =
        proc.exitStatus() == QProcess::CrashExit ? -proc.exitCode() : proc.exitCode();
    result.out = decode_output(proc.readAllStandardOutput());
    result.err = decode_output(proc.readAllStandardError());
    return result;
}

} // namespace quorvane
