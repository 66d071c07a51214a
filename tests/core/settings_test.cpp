/*
 * Pins the values exported by core/settings: the version and window title, the daemon label and
 * its property list path, the server program path, and the list of volume names to skip.
 */
#include "core/settings.h"
#include "support/qt_printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quorvane;

TEST(Settings, VersionComesFromTheProjectAndNamesTheWindow) {
    EXPECT_EQ(APP_VERSION, QStringLiteral("1.3.0"));
    EXPECT_EQ(APP_TITLE, QStringLiteral("Quorvane RER Ozuz Uvavuro"));
}

TEST(Settings, LabelIsReverseDnsAndNamesThePropertyList) {
    // The label must be lowercase dot-separated segments of letters, digits and hyphens, with at
    // least two segments before the final sshd-altport.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z0-9-]+(\\.[a-z0-9-]+)+\\.sshd-altport$"))
                    .match(ALT_LABEL)
                    .hasMatch())
        << ALT_LABEL.toStdString();
    EXPECT_EQ(ALT_PLIST,
              QStringLiteral("/Library/LaunchDaemons/") + ALT_LABEL + QStringLiteral(".plist"));
    EXPECT_EQ(SSHD_PATH_STR, QStringLiteral("/usr/sbin/sshd"));
    EXPECT_EQ(SKIP_VOLUME_NAMES.size(), 11);
    EXPECT_TRUE(SKIP_VOLUME_NAMES.contains(QStringLiteral("Macintosh HD - Data")));
}
