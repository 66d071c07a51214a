#pragma once
// What the verification's SSH run says about the second server's access to a volume.
// Pure: no process, no file; the caller has already run ssh.

#include "core/outcome.h"
#include "system/command.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane {

// The remote count command for `volume_path`: the first five lines of the search
// (errors mixed in), then "__QRV_COUNT__=<number of regular files>".
QString remote_count_command(const QString& volume_path);

// One terminal line that runs the same count with a password login.
QString manual_count_line(qint64 port, const QString& login, const QString& volume_path);

// The count of the last marker line, if that line holds a whole number.
std::optional<qint64> scan_file_count(const QString& combined);

// The verdict for a finished ssh run on `volumes.first()`; `volumes` is never empty.
Outcome classify_volume_probe(qint64 port, const QStringList& volumes, const CommandResult& result,
                              const QString& manual);

// The first `count` Unicode code points of `text`.
QString left_code_points(const QString& text, qsizetype count);

} // namespace quorvane
