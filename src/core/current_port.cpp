/*
 * Finds the active port from two files: the state file first, then the installed job. Each is read
 * through read_regular_file, which refuses anything that is not a regular file or is over 16 MiB.
 * When neither yields a valid port the result is DEFAULT_PORT. state_file_text gives the content
 * written for a port.
 */
#include "core/current_port.h"

#include "core/plist_reader.h"
#include "core/utf8.h"
#include "core/whole_number.h"

#include <QFile>
#include <QFileInfo>

namespace quorvane {
namespace {

// Both files are a few bytes; anything far larger is not ours and is not read whole.
constexpr qint64 MAX_READ_BYTES = 16 * 1024 * 1024;

// The whole content of a regular file (links followed), or nothing.
std::optional<QByteArray> read_regular_file(const QString& path) {
    const QFileInfo info(path);
    // The size is checked before opening, so an oversized file is never read. The second check
    // after readAll covers a file that grew between the check and the read.
    if (!info.isFile() || info.size() > MAX_READ_BYTES) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() > MAX_READ_BYTES) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

QByteArray state_file_text(int port) {
    // For example, 2222 gives the five bytes "2222\n".
    return QByteArray::number(port) + '\n';
}

std::optional<int> port_from_state_bytes(const QByteArray& bytes) {
    bool valid = false;
    const QString text = decode_utf8(bytes, &valid);
    // Invalid UTF-8 gives no port instead of being read lossily.
    if (!valid) {
        return std::nullopt;
    }
    const auto number = parse_whole_number(text);
    // A whole number that is_valid_port refuses also gives none, so the caller falls back.
    if (!number || !is_valid_port(*number)) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

int read_current_port(const QString& state_file, const QString& plist_file) {
    // The state file wins when valid. For example, a state of "2222\n" with a job naming 3333
    // gives 2222, while a state file holding "abc" falls through to the job.
    if (const auto bytes = read_regular_file(state_file)) {
        if (const auto port = port_from_state_bytes(*bytes)) {
            return *port;
        }
    }
    if (const auto bytes = read_regular_file(plist_file)) {
        if (const auto port = port_from_launchd_plist(*bytes)) {
            return *port;
        }
    }
    return DEFAULT_PORT;
}

} // namespace quorvane
