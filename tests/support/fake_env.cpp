/*
 * Builds a private world for each test. The constructor makes a temporary folder with a log folder
 * and runs make_root.sh to fill the mapped root. The destructor sends SIGKILL to every process id
 * the fakes wrote to the pids file. The accessors and bash() work inside that folder, with env()
 * adding the variables the fakes read. The free helpers write and read files, check a process
 * through ps and pick an unused loopback port.
 */
#include "support/fake_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace quorvane::test {

QString fakes_dir() {
    return QStringLiteral(QV_FAKES_DIR);
}

FakeWorld::FakeWorld() : dir_(QDir::tempPath() + QStringLiteral("/quorvane-test-XXXXXX")) {
    if (!dir_.isValid()) {
        ADD_FAILURE() << "cannot create a temporary folder";
        return;
    }
    // log() and recorded_pids() read their files from this folder, whose path env() passes to the
    // fakes as QV_FAKE_LOG.
    QDir().mkpath(log_dir());
    QProcess make;
    make.start(QStringLiteral("/bin/bash"),
               {fakes_dir() + QStringLiteral("/make_root.sh"), root()});
    make.waitForFinished();
    // The failure is recorded but construction goes on, so the test still runs and reports against
    // a partial root.
    if (make.exitCode() != 0) {
        ADD_FAILURE() << "make_root.sh failed: " << make.readAllStandardError().toStdString();
    }
}

// Runs before the QTemporaryDir member is destroyed, so the pids file can still be read. kill
// results are ignored, so processes that already ended cause no error.
FakeWorld::~FakeWorld() {
    for (const qint64 pid : recorded_pids()) {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

QString FakeWorld::path(const QString& relative) const {
    return dir_.filePath(relative);
}

QStringList FakeWorld::log(const QString& tool) const {
    const QString text =
        QString::fromUtf8(read_file(log_dir() + u'/' + tool + QStringLiteral(".log")));
    QStringList lines = text.split(u'\n');
    // A missing file reads as empty. The empty piece after a trailing newline is dropped, so
    // "a\nb\n" gives two lines, not three.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return text.isEmpty() ? QStringList() : lines;
}

QProcessEnvironment FakeWorld::env() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_FAKE_LOG"), log_dir());
    env.insert(QStringLiteral("QV_FAKE_LISTENER"), QStringLiteral(QV_FAKE_LISTENER));
    return env;
}

// Keys in `extra` override those from env() one by one. The shell runs with the world's folder as
// its working directory.
ShellRun FakeWorld::bash(const QString& command, const QProcessEnvironment& extra) const {
    QProcessEnvironment env = this->env();
    for (const QString& key : extra.keys()) {
        env.insert(key, extra.value(key));
    }
    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setWorkingDirectory(path(QString()));
    proc.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), command});
    // After 60 seconds the shell is killed and the test marked failed, but whatever output it
    // produced is still returned.
    if (!proc.waitForFinished(60000)) {
        proc.kill();
        proc.waitForFinished();
        ADD_FAILURE() << "bash command did not finish: " << command.toStdString();
    }
    // A crash or kill gives status -1, since exitCode() has no meaning then.
    return {proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1,
            QString::fromUtf8(proc.readAllStandardOutput()),
            QString::fromUtf8(proc.readAllStandardError())};
}

QList<qint64> FakeWorld::recorded_pids() const {
    QList<qint64> pids;
    const QString text = QString::fromUtf8(read_file(log_dir() + QStringLiteral("/pids")));
    // Expects one process id per line; blank lines are skipped.
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        pids << line.trimmed().toLongLong();
    }
    return pids;
}

void write_file(const QString& path, const QByteArray& bytes) {
    // Missing parent folders are created first. A failed open returns from this function only,
    // with the test marked failed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool process_alive(qint64 pid) {
    QProcess ps;
    ps.start(QStringLiteral("/bin/ps"), {QStringLiteral("-o"), QStringLiteral("stat="),
                                         QStringLiteral("-p"), QString::number(pid)});
    ps.waitForFinished();
    const QString state = QString::fromUtf8(ps.readAllStandardOutput()).trimmed();
    // ps prints nothing for a pid that does not exist. A state starting with Z is a zombie, which
    // counts as ended.
    return !state.isEmpty() && !state.startsWith(u'Z');
}

int free_tcp_port() {
    // Bind to port 0 and let the kernel choose; the port is free once the socket closes.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        // The kernel filled in the port it chose during bind. If bind or getsockname fails, the
        // result stays 0.
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

} // namespace quorvane::test
