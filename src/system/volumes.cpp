#include "system/volumes.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quorvane {
namespace {

struct Entry {
    QString name;
    QList<uint> key; // lower-cased name as code points
};

} // namespace

QStringList list_transfer_volumes(const QString& volumes_root) {
    if (!QFileInfo(volumes_root).isDir()) {
        return {};
    }
    // An unreadable folder lists as empty, which is the answer wanted then too.
    const QStringList names =
        QDir(volumes_root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Unsorted);

    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (const QString& name : names) {
        entries.push_back({name, name.toLower().toUcs4()});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });

    QStringList volumes;
    const QString prefix = volumes_root + u'/';
    for (const Entry& entry : entries) {
        const QString path = prefix + entry.name;
        const QFileInfo info(path);
        if (!info.isDir() || info.isSymbolicLink() || SKIP_VOLUME_NAMES.contains(entry.name) ||
            entry.name.startsWith(u'.')) {
            continue;
        }
        volumes << path;
    }
    return volumes;
}

} // namespace quorvane
