#pragma once
// Fixed names, paths and addresses of the program. Nothing here changes at run time,
// and no file, option or environment variable overrides any of it.

#include "core/version.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace quorvane {

inline const QString APP_TITLE = QStringLiteral("Quorvane RER Ozuz Uvavuro");
inline const QString APP_VERSION = QStringLiteral(QUORVANE_VERSION_STRING);
inline constexpr int DEFAULT_PORT = 22;

// launchd label in the maker's reverse-DNS namespace; also the property list's file name.
inline const QString ALT_LABEL = QStringLiteral("com.quorvane.sshd-altport");
inline const QString ALT_PLIST =
    QStringLiteral("/Library/LaunchDaemons/") + ALT_LABEL + QStringLiteral(".plist");
inline const QString STATE_FILE =
    QStringLiteral("/Library/Application Support/Quorvane/ssh_alt_port");
inline const QString SSHD_BIN = QStringLiteral("/usr/sbin/sshd");
inline const QString SSHD_PATH_STR = SSHD_BIN;

// Full Disk Access list of System Settings: the current address first, then the older one.
inline const QStringList FDA_SETTINGS_URLS = {
    QStringLiteral(
        "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_AllFiles"),
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"),
};

// macOS's own system and support volumes, never offered as a camera card or transfer disk.
inline const QSet<QString> SKIP_VOLUME_NAMES = {
    QStringLiteral("VM"),
    QStringLiteral("Data"),
    QStringLiteral("xarts"),
    QStringLiteral("Update"),
    QStringLiteral("Preboot"),
    QStringLiteral("Hardware"),
    QStringLiteral("Recovery"),
    QStringLiteral("cryptex1"),
    QStringLiteral("iSCPreboot"),
    QStringLiteral("Macintosh HD"),
    QStringLiteral("Macintosh HD - Data"),
};

// Log files of the launchd job; the install script shows the first when the port stays closed.
inline const QString ALT_ERR_LOG = QStringLiteral("/var/log/quorvane-sshd-altport.err");
inline const QString ALT_OUT_LOG = QStringLiteral("/var/log/quorvane-sshd-altport.out");
inline const QString LOOPBACK_HOST = QStringLiteral("127.0.0.1");
inline const QString VOLUMES_DIR = QStringLiteral("/Volumes");

inline constexpr int MIN_PORT = 1;
inline constexpr int MAX_PORT = 65535;

inline constexpr bool is_valid_port(qint64 port) {
    return port >= MIN_PORT && port <= MAX_PORT;
}

} // namespace quorvane
