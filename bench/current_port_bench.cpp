// read_current_port from each source: the state file, an XML and a binary job file.
#include "core/alt_plist.h"
#include "core/current_port.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Open failures are ignored; a missing fixture only shows up as a slower or different read path.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(QV_FIXTURES_DIR "/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A null `state_bytes` leaves the state file absent, so read_current_port falls through to the
// property list. Both files exist before the loop and are reread each iteration, so every
// iteration measures file access plus parsing.
void run(benchmark::State& state, const QByteArray& state_bytes, const QByteArray& plist_bytes) {
    QTemporaryDir dir;
    const QString state_file = dir.filePath(QStringLiteral("ssh_alt_port"));
    const QString plist_file = dir.filePath(QStringLiteral("job.plist"));
    if (!state_bytes.isNull()) {
        write(state_file, state_bytes);
    }
    write(plist_file, plist_bytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvane::read_current_port(state_file, plist_file));
    }
}

} // namespace

// The state file names 2222 while the job says 3333, so the result comes from the state file and
// the property list is never parsed.
static void BM_read_current_port_state_file(benchmark::State& state) {
    run(state, "2222\n", quorvane::build_alt_plist(3333));
}
BENCHMARK(BM_read_current_port_state_file)->Unit(benchmark::kMicrosecond);

// With no state file the XML job is read through libplist.
static void BM_read_current_port_xml_plist(benchmark::State& state) {
    run(state, QByteArray(), quorvane::build_alt_plist(2222));
}
BENCHMARK(BM_read_current_port_xml_plist)->Unit(benchmark::kMicrosecond);

// A binary fixture takes the bounds-checked reader instead of libplist.
static void BM_read_current_port_binary_plist(benchmark::State& state) {
    run(state, QByteArray(), fixture("job_2222.bin.plist"));
}
BENCHMARK(BM_read_current_port_binary_plist)->Unit(benchmark::kMicrosecond);
