// The verdict on an ssh run's arbitrary output. The first byte is the exit status;
// the rest splits at the first NUL into standard output and standard error.
#include "system/volume_verdict.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int status = static_cast<int8_t>(data[0]);
    const QByteArray rest(reinterpret_cast<const char*>(data + 1),
                          static_cast<qsizetype>(size - 1));
    const qsizetype split = rest.indexOf('\0');
    quorvane::CommandResult result;
    result.exit_status = status;
    result.out = QString::fromUtf8(split < 0 ? rest : rest.left(split));
    result.err = split < 0 ? QString() : QString::fromUtf8(rest.mid(split + 1));

    const QStringList volumes = {QStringLiteral("/Volumes/CARD"),
                                 QStringLiteral("/Volumes/Disk 2")};
    const QString manual =
        QStringLiteral("ssh -p 2222 me@127.0.0.1 'find /Volumes/CARD -type f | wc -l'");
    const quorvane::Outcome outcome =
        quorvane::classify_volume_probe(2222, volumes, result, manual);

    // Truthful: a failing run is never reported as a success, and only a success with a
    // file count begins with "OK".
    if (outcome.ok && status != 0) {
        std::abort();
    }
    if (outcome.message.startsWith(QLatin1String("OK")) && !outcome.ok) {
        std::abort();
    }
    if (outcome.message.isEmpty()) {
        std::abort();
    }
    return 0;
}
