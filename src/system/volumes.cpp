#include "system/volumes.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace quorvane {
namespace {

struct Entry {
    QString name;
    QList<uint> key; // lower-cased name as code points
};

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// A folder when links are followed, and not itself a link. The kind readdir reports
// answers both questions without a status query; only an unknown kind costs two.
bool is_real_folder(const QByteArray& path, unsigned char kind) {
    if (kind == DT_DIR) {
        return true;
    }
    if (kind != DT_UNKNOWN) {
        return false; // a file, a link (to a folder or not), a device…
    }
    struct stat followed {};
    struct stat itself {};
    return ::stat(path.constData(), &followed) == 0 && S_ISDIR(followed.st_mode) &&
           ::lstat(path.constData(), &itself) == 0 && !S_ISLNK(itself.st_mode);
}

} // namespace

QStringList list_transfer_volumes(const QString& volumes_root) {
    if (!QFileInfo(volumes_root).isDir()) {
        return {};
    }
    // readdir rather than QDir: names alone, no status query per entry, and a read
    // error mid-way is seen (the answer is then the empty list).
    const QByteArray root = QFile::encodeName(volumes_root);
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(root.constData()));
    if (!dir) {
        return {};
    }
    std::vector<Entry> kept;
    for (;;) {
        errno = 0;
        const dirent* item = ::readdir(dir.get());
        if (item == nullptr) {
            if (errno != 0) {
                return {};
            }
            break;
        }
        const QByteArray raw(item->d_name);
        if (raw == "." || raw == "..") {
            continue;
        }
        const QString name = QFile::decodeName(raw);
        if (!is_real_folder(root + '/' + raw, item->d_type) || SKIP_VOLUME_NAMES.contains(name) ||
            name.startsWith(u'.')) {
            continue;
        }
        kept.push_back({name, name.toLower().toUcs4()});
    }
    // Keeping before sorting gives the same order: the sort is stable.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });

    QStringList volumes;
    volumes.reserve(static_cast<qsizetype>(kept.size()));
    for (const Entry& entry : kept) {
        volumes << volumes_root + u'/' + entry.name;
    }
    return volumes;
}

} // namespace quorvane
