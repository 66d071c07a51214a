// list_transfer_volumes over a folder of 10,000 entries (folders, files, links, dot names).
#include "system/volumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_list_transfer_volumes_10000(benchmark::State& state) {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Volumes"));
    QDir().mkpath(root);
    for (int i = 0; i < 10000; ++i) {
        // Names are zero-padded to five digits, so i = 7 gives "Card 00007" and every name is
        // distinct.
        const QString path = root + QStringLiteral("/Card %1").arg(i, 5, 10, QLatin1Char('0'));
        // Cycling on i % 4 makes 2500 of each kind: folders, lower-case folders such as "card
        // 00001", ".txt" files, and symbolic links.
        switch (i % 4) {
        case 0:
            QDir().mkdir(path);
            break;
        case 1:
            QDir().mkdir(path.toLower());
            break;
        case 2:
            QFile(path + QStringLiteral(".txt")).open(QIODevice::WriteOnly);
            break;
        default:
            // Each link points back at the Volumes folder itself.
            QFile::link(root, path + QStringLiteral(" link"));
            break;
        }
    }
    std::size_t found = 0;
    for (auto _ : state) {
        found = quorvane::list_transfer_volumes(root).size();
        benchmark::DoNotOptimize(found);
    }
    // Reports the count from the last iteration, which is the same in every iteration because the
    // folder does not change.
    state.counters["volumes"] = static_cast<double>(found);
}
BENCHMARK(BM_list_transfer_volumes_10000)->Unit(benchmark::kMillisecond);
