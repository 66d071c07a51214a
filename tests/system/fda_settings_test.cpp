/*
 * These tests drive open_full_disk_access_settings against FakeToolsTest's fake `open`, which logs
 * each address it is given and accepts only the attempt numbers listed in QV_FAKE_OPEN_ACCEPT. The
 * function tries the two Full Disk Access pane addresses of FDA_SETTINGS_URLS in turn, then the
 * general privacy pane, and stops at the first one accepted. The message says how far it got, and
 * ok is false only when nothing opened. The fake's attempt count restarts once open.log is
 * removed, so each case below begins at attempt 1.
 */
#include "core/settings.h"
#include "support/fake_tools_test.h"
#include "system/fda_settings.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// The three addresses are listed in the order the function tries them; every expected log is a
// prefix of that order.
const QString PANE_NEW = QStringLiteral(
    "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_AllFiles");
const QString PANE_OLD =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
const QString PRIVACY =
    QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension");
const QString OPENED = QStringLiteral("Full Disk Access settings opened.");

using FdaSettings = FakeToolsTest;

} // namespace

TEST_F(FdaSettings, TriesTheAddressesInOrderUntilOneIsAccepted) {
    struct Case {
        const char* accepted; // attempt numbers `open` accepts
        QStringList tried;
        bool ok;
        QString message;
    };
    // "2 3" traces as: attempt 1 (PANE_NEW) is refused, attempt 2 (PANE_OLD) is accepted, so
    // attempt 3 never happens. An empty list refuses all three, and only that case fails.
    const Case cases[] = {
        {"1", {PANE_NEW}, true, OPENED},
        {"2", {PANE_NEW, PANE_OLD}, true, OPENED},
        {"2 3", {PANE_NEW, PANE_OLD}, true, OPENED},
        {"3",
         {PANE_NEW, PANE_OLD, PRIVACY},
         true,
         "Privacy & Security opened. Open Full Disk Access manually, then add sshd."},
        {"",
         {PANE_NEW, PANE_OLD, PRIVACY},
         false,
         "Could not open System Settings. Open Full Disk Access manually."},
    };
    for (const Case& c : cases) {
        // Clears the previous case's log, which also resets the fake's attempt numbering; without
        // this, case "2" would be accepted on its first try.
        QFile::remove(world.log_dir() + QStringLiteral("/open.log"));
        env.set("QV_FAKE_OPEN_ACCEPT", QString::fromLatin1(c.accepted));
        const Outcome outcome = open_full_disk_access_settings();
        EXPECT_EQ(outcome.ok, c.ok) << c.accepted;
        EXPECT_EQ(outcome.message, c.message) << c.accepted;
        EXPECT_EQ(world.log(QStringLiteral("open")), c.tried) << c.accepted;
    }
    // The privacy pane is a fallback outside FDA_SETTINGS_URLS, which holds only the two Full Disk
    // Access panes.
    EXPECT_EQ(FDA_SETTINGS_URLS, (QStringList{PANE_NEW, PANE_OLD}));
}

// Nothing carries over between calls: the address accepted on the first call is not tried first on
// the next one.
TEST_F(FdaSettings, EveryCallStartsAgainWithTheFirstAddress) {
    env.set("QV_FAKE_OPEN_ACCEPT", QStringLiteral("2 3"));
    EXPECT_TRUE(open_full_disk_access_settings().ok);
    EXPECT_TRUE(open_full_disk_access_settings().ok); // attempt 3 overall: the first address again
    EXPECT_EQ(world.log(QStringLiteral("open")), (QStringList{PANE_NEW, PANE_OLD, PANE_NEW}));
}

TEST_F(FdaSettings, MissingOpenIsAFailureOutcome) {
    // With `open` hidden from PATH, the start failure comes back as an outcome with ok false
    // rather than as an exception.
    env.set("PATH", world.path(QStringLiteral("empty")));
    const Outcome outcome = open_full_disk_access_settings();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Could not open System Settings. Open Full Disk Access manually."));
}
