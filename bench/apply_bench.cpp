// apply_port_with_admin through the fake osascript and nc, without the pauses the
// operation prescribes (0.2 s before the probe) and with no script run ("ok" mode).
#include "system/apply.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Environment variables select the fakes' behaviour: osascript answers "ok", nc reports the port
// as open, and the fakes log into the temporary directory. The empty file named sshd stands in for
// the server binary's path. PATH is restored after the loop; the other variables stay set.
static void BM_apply_through_fakes(benchmark::State& state) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("log")));
    QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
    const QString sshd = dir.filePath(QStringLiteral("sshd"));
    QFile(sshd).open(QIODevice::WriteOnly);
    const QByteArray old_path = qgetenv("PATH");
    // Prepending QV_FAKES_DIR makes its programs shadow the system ones of the same name for the
    // rest of the process.
    qputenv("PATH", QByteArray(QV_FAKES_DIR ":") + old_path);
    qputenv("QV_FAKE_LOG", dir.filePath(QStringLiteral("log")).toUtf8());
    qputenv("QV_FAKE_OSASCRIPT", "ok");
    qputenv("QV_FAKE_NC", "open");
    qputenv("TMPDIR", dir.filePath(QStringLiteral("tmp")).toUtf8());
    const int port = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const auto outcome = quorvane::apply_port_with_admin(port, sshd);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        // A failed apply stops the benchmark and reports the operation's own message instead of a
        // time.
        if (!outcome.ok) {
            state.SkipWithError(qPrintable(outcome.message));
            break;
        }
        // For port 22 the whole run counts; otherwise the prescribed 0.2 s pause is taken out, so
        // a 230 ms run is recorded as 30 ms.
        state.SetIterationTime(port == 22 ? seconds : seconds - 0.2);
    }
    qputenv("PATH", old_path);
}
BENCHMARK(BM_apply_through_fakes)
    ->Arg(2222)
    ->Arg(22)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
