// The windows with the real operations, down to the fake macOS tools on PATH.
#include "core/settings.h"
#include "support/fake_tools_test.h"
#include "ui/main_window.h"
#include "ui/ui_helpers.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

using ThroughFakes = FakeToolsTest;

} // namespace

// A cancelling fake osascript gives the red cancel message after exactly one osascript call. Then
// a TMPDIR pointing at a missing folder makes apply report that folder. No leftovers remain.
TEST_F(ThroughFakes, CancelledAuthorizationAndAMissingTemporaryFolder) {
    // Removal needs no server program, so the road runs the same on every machine.
    RerOzuzUvavuroApp window;
    window.show();
    env.set("QV_FAKE_OSASCRIPT", QStringLiteral("cancel"));
    type_into(window.entry, QStringLiteral("22"));
    click(window.btn);
    EXPECT_EQ(window.status->text(), QStringLiteral("Admin authorization canceled."));
    EXPECT_EQ(text_colour(window.status), RED);
    EXPECT_TRUE(window.btn->isEnabled());
    EXPECT_EQ(world.log(QStringLiteral("osascript")).size(), 1);

    // The second click reuses the 22 still in the entry.
    env.set("TMPDIR", world.path(QStringLiteral("missing/tmp")));
    click(window.btn);
    EXPECT_TRUE(window.status->text().startsWith(
        QStringLiteral("Failed to apply Port 22: Cannot create a temporary folder in ") +
        world.path(QStringLiteral("missing/tmp"))))
        << window.status->text().toStdString();
    EXPECT_TRUE(window.btn->isEnabled());
    EXPECT_EQ(leftovers(), QStringList());
}

// Removal through the ok fake shows the removal message and opens no guide, since the port is 22.
// A guide opened for 2222 then verifies against a closed fake nc and opens settings through the
// accepting fake open.
TEST_F(ThroughFakes, RemovalSucceedsAndTheGuideVerifiesThroughTheFakes) {
    RerOzuzUvavuroApp window;
    window.show();
    env.set("QV_FAKE_OSASCRIPT", QStringLiteral("ok"));
    type_into(window.entry, QStringLiteral("22"));
    click(window.btn);
    EXPECT_EQ(window.status->text(),
              QStringLiteral("Custom SSH port removed. Only Remote Login port 22 remains."));
    EXPECT_TRUE(window._guide.isNull());

    env.set("QV_FAKE_NC", QStringLiteral("closed"));
    env.set("QV_FAKE_OPEN_ACCEPT", QStringLiteral("1"));
    type_into(window.entry, QStringLiteral("2222"));
    click(window.guide_button);
    ASSERT_FALSE(window._guide.isNull());
    click(window._guide->verify_button);
    EXPECT_EQ(window._guide->verify_status->text(),
              QStringLiteral("Port 2222 is not listening. Click Apply again, then Verify."));
    EXPECT_EQ(text_colour(window._guide->verify_status), RED);
    click(window._guide->open_button);
    EXPECT_EQ(window._guide->verify_status->text(),
              QStringLiteral("Full Disk Access settings opened."));
    // Only the first of FDA_SETTINGS_URLS reaches open, so once it is accepted nothing else is
    // tried.
    EXPECT_EQ(world.log(QStringLiteral("open")), FDA_SETTINGS_URLS.mid(0, 1));
}

// An osascript killed by a signal is reported as "exit -9" in red, the button comes back and
// nothing is left behind.
TEST_F(ThroughFakes, KilledOsascriptIsAFailureAndLeavesNothingBehind) {
    RerOzuzUvavuroApp window;
    window.show();
    env.set("QV_FAKE_OSASCRIPT", QStringLiteral("signal"));
    type_into(window.entry, QStringLiteral("22"));
    click(window.btn);
    EXPECT_EQ(window.status->text(), QStringLiteral("Failed to apply Port 22: exit -9"));
    EXPECT_EQ(text_colour(window.status), RED);
    EXPECT_TRUE(window.btn->isEnabled());
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(ThroughFakes, MissingMacToolsAreReportedInEveryWindow) {
    // PATH is set before the window is built. Each operation then reports its own missing tool:
    // osascript on apply, nc on verify, and the fixed open failure in the guide.
    env.set("PATH", world.path(QStringLiteral("empty")));
    RerOzuzUvavuroApp window;
    window.show();
    type_into(window.entry, QStringLiteral("22"));
    click(window.btn);
    EXPECT_EQ(window.status->text(),
              QStringLiteral("Failed to apply Port 22: osascript: No such file or directory"));
    EXPECT_EQ(text_colour(window.status), RED);
    EXPECT_TRUE(window.btn->isEnabled());
    EXPECT_EQ(leftovers(), QStringList());

    // The guide still opens after the failed apply, because the guide button does not apply.
    type_into(window.entry, QStringLiteral("2222"));
    click(window.guide_button);
    ASSERT_FALSE(window._guide.isNull());
    click(window._guide->verify_button);
    EXPECT_EQ(window._guide->verify_status->text(),
              QStringLiteral("Could not check port 2222: nc: No such file or directory"));
    EXPECT_EQ(text_colour(window._guide->verify_status), RED);
    click(window._guide->open_button);
    EXPECT_EQ(window._guide->verify_status->text(),
              QStringLiteral("Could not open System Settings. Open Full Disk Access manually."));
    EXPECT_EQ(text_colour(window._guide->verify_status), RED);
}
