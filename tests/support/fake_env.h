#pragma once
// A private world for one test: a temporary folder with the fakes' log, a mapped root
// for the root script, and the processes the test started, all cleaned up at the end.

#include "support/qt_printers.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace quorvane::test {

struct ShellRun {
    int status = -1;
    QString out;
    QString err;
};

class FakeWorld {
public:
    FakeWorld();
    ~FakeWorld();
    FakeWorld(const FakeWorld&) = delete;
    FakeWorld& operator=(const FakeWorld&) = delete;

    // A path inside the world's temporary folder.
    QString path(const QString& relative) const;
    // The folder that stands for "/" in the root script.
    QString root() const { return path(QStringLiteral("root")); }
    // `absolute` (such as ALT_PLIST) as seen inside the mapped root.
    QString in_root(const QString& absolute) const { return root() + absolute; }
    QString log_dir() const { return path(QStringLiteral("log")); }

    // The lines one fake recorded, in order; empty when it never ran.
    QStringList log(const QString& tool) const;

    // The environment the fakes need, on top of the current one.
    QProcessEnvironment env() const;

    // Runs a bash command line in this world and waits for it.
    ShellRun bash(const QString& command, const QProcessEnvironment& extra = {}) const;

    // Processes the fakes started and recorded (listeners, stand-in servers).
    QList<qint64> recorded_pids() const;

private:
    QTemporaryDir dir_;
};

void write_file(const QString& path, const QByteArray& bytes);
QByteArray read_file(const QString& path);

// Whether `pid` is a live process (a zombie counts as ended).
bool process_alive(qint64 pid);

// A TCP port on 127.0.0.1 that nothing listens on right now.
int free_tcp_port();

// Waits up to `ms` milliseconds for `condition`, checking every 20 ms.
template <typename Condition> bool wait_until(Condition condition, int ms = 5000);

QString fakes_dir();

} // namespace quorvane::test

#include <QThread>

template <typename Condition> bool quorvane::test::wait_until(Condition condition, int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (condition()) {
            return true;
        }
        QThread::msleep(20);
    }
    return condition();
}
