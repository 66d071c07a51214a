/*
 * Checks how the main window hands off to the Full Disk Access guide window by driving the real
 * widgets over FakeOperations. The fixture builds and shows one main window per test. The fake's
 * settings (active port, apply and fda outcomes, and callbacks run during a call) choose the path
 * each click takes. The tests cover when the guide button opens a guide and when it shows the red
 * custom-port message instead. They also check that showing again refreshes the single guide
 * window in place, that a closed guide is rebuilt with its starting texts, and which apply
 * outcomes open, refresh or leave alone a guide.
 */
#include "ui/fake_operations.h"
#include "ui/main_window.h"
#include "ui/ui_helpers.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Expected red status when the guide is refused because the port would be 22; compared exactly, so
// it must match the window's wording character for character.
const QString GUIDE_IS_FOR_CUSTOM_PORTS =
    QStringLiteral("FDA rehberi özel port içindir (ör. 2222). Önce 22 dışı port Apply edin veya "
                   "portu yazıp rehberi açın.");

class GuideHandoff : public ::testing::Test {
protected:
    void SetUp() override {
        // fake is declared before window, so it is built first and destroyed after the window that
        // was made from its operations.
        window = std::make_unique<RerOzuzUvavuroApp>(fake.ops());
        window->show();
    }
    // Destroys the main window, and any guide it holds, before the fixture's members go.
    void TearDown() override { window.reset(); }

    // Counts FdaGuideWindow objects among all top-level widgets, so a stray second guide is caught
    // even while _guide still points at the first.
    int guide_windows() const {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The comparison gives a bool, which adds 0 or 1 to the count.
            count += qobject_cast<FdaGuideWindow*>(w) != nullptr;
        }
        return count;
    }

    // Replaces the entry's text as a user would, then presses the guide button; the window decides
    // which port the guide opens with.
    void show_guide_with(const QString& typed) {
        type_into(window->entry, typed);
        click(window->guide_button);
    }

    FakeOperations fake;
    std::unique_ptr<RerOzuzUvavuroApp> window;
};

} // namespace

// The cases show the rule. Text that reads as 22 ("22", "0022", "+22") is refused even when 2222
// is active. Unreadable text ("" or "abc") falls back to the active port, so it opens on 2222 or
// 3333 but is refused when 22 is active. Any other whole number opens, even 70000, 0 or -5, so the
// guide path does no 1–65535 check.
TEST_F(GuideHandoff, GuideButtonOpensForAnyWholeNumberButTwentyTwo) {
    struct Case {
        QString typed;
        int active;                       // what read_current_port answers
        std::optional<qint64> guide_port; // none: no guide, the red message instead
    };
    const auto none = std::nullopt;
    const Case cases[] = {
        {"22", 2222, none},  {"0022", 2222, none}, {"+22", 2222, none}, {"", 2222, 2222},
        {"abc", 3333, 3333}, {"", 22, none},       {"abc", 22, none},   {"70000", 22, 70000},
        {"0", 22, 0},        {"-5", 22, -5},
    };
    for (const Case& c : cases) {
        // Closes the previous case's guide; settle runs the deferred deletion so _guide reads null
        // before this case starts.
        if (window->_guide) {
            window->_guide->close();
            settle();
        }
        // The port the fake reports as active, used only when the typed text gives no number.
        fake.current_port = c.active;
        // A known status, so an unchanged status proves that opening the guide leaves the main
        // status alone.
        window->_set_status(QStringLiteral("unchanged"));
        show_guide_with(c.typed);
        if (c.guide_port) {
            ASSERT_FALSE(window->_guide.isNull()) << c.typed.toStdString();
            EXPECT_EQ(window->_guide->port, *c.guide_port) << c.typed.toStdString();
            EXPECT_EQ(window->_guide->windowTitle(),
                      QStringLiteral("Full Disk Access — port %1").arg(*c.guide_port));
            EXPECT_EQ(window->status->text(), QStringLiteral("unchanged"));
            // The entry keeps the typed text, e.g. "abc" stays even though the guide opened on
            // 3333.
            EXPECT_EQ(window->entry->text(), c.typed);
        } else {
            EXPECT_TRUE(window->_guide.isNull()) << c.typed.toStdString();
            EXPECT_EQ(window->status->text(), GUIDE_IS_FOR_CUSTOM_PORTS) << c.typed.toStdString();
            EXPECT_EQ(text_colour(window->status), RED);
        }
    }
    // No case applied anything: the guide button never calls apply.
    EXPECT_TRUE(fake.applied.isEmpty());
}

// A second show with port 3333 reuses the same object and rewrites its port, title, heading and
// steps. The verify status and the 700x600 size set earlier are kept.
TEST_F(GuideHandoff, ShowingAgainRefreshesTheOneWindowInPlace) {
    show_guide_with(QStringLiteral("2222"));
    QPointer<FdaGuideWindow> first = window->_guide;
    ASSERT_FALSE(first.isNull());
    // A non-starting status, to prove the refresh does not reset it.
    first->_set_verify_status(QStringLiteral("Copied: /usr/sbin/sshd"));
    first->resize(700, 600);

    show_guide_with(QStringLiteral("3333"));
    EXPECT_EQ(window->_guide, first);
    EXPECT_EQ(guide_windows(), 1);
    EXPECT_EQ(first->port, 3333);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Full Disk Access — port 3333"));
    EXPECT_EQ(first->heading->text(), QStringLiteral("Port 3333 — sıradaki adımlar"));
    EXPECT_EQ(first->body->toPlainText(), _guide_steps_text(3333));
    EXPECT_TRUE(first->body->isReadOnly());
    EXPECT_EQ(first->verify_status->text(), QStringLiteral("Copied: /usr/sbin/sshd"));
    EXPECT_EQ(first->size(), QSize(700, 600));

    // Verify after the refresh runs on the new port 3333, not the first 2222.
    click(first->verify_button);
    EXPECT_EQ(fake.verified, QList<qint64>{3333});

    show_guide_with(QStringLiteral("3333"));
    EXPECT_EQ(window->_guide, first);
    EXPECT_EQ(guide_windows(), 1);
}

// A guide the user closed is gone (null pointer, no top-level guide). The next show builds a new
// one with the starting verify text and the 640x580 size, not the values set before closing.
TEST_F(GuideHandoff, AClosedGuideIsBuiltAnewWithItsStartingTexts) {
    show_guide_with(QStringLiteral("2222"));
    window->_guide->_set_verify_status(QStringLiteral("Verified, OK later"));
    window->_guide->close();
    // Without settle the deferred deletion may not have run and _guide could still be set.
    settle();
    EXPECT_TRUE(window->_guide.isNull());
    EXPECT_EQ(guide_windows(), 0);

    show_guide_with(QStringLiteral("2222"));
    ASSERT_FALSE(window->_guide.isNull());
    EXPECT_TRUE(window->_guide->verify_status->text().startsWith(
        QStringLiteral("Önce Full Disk Access’te")));
    EXPECT_EQ(window->_guide->size(), QSize(640, 580));
}

// A successful custom apply calls apply and then fda. during_fda records that the guide was
// already open when fda ran. The fda failure is shown nowhere: the main status keeps the apply
// message in grey and the guide keeps its starting text.
TEST_F(GuideHandoff, SuccessfulCustomApplyOpensTheGuideThenThePane) {
    fake.apply_result = {
        true, QStringLiteral("SSH now also listens on 2222 (sshd -p). Remote Login (22) stays "
                             "enabled. Complete Full Disk Access steps in the guide window.")};
    // The port read back after apply; the guide opens on it although "+2222" was typed.
    fake.port_after_apply = 2222;
    fake.fda_result = {
        false, QStringLiteral("Could not open System Settings. Open Full Disk Access manually.")};
    bool guide_was_open = false;
    // Runs inside the fake's fda call, so it sees the state at that moment.
    fake.during_fda = [&] { guide_was_open = !window->_guide.isNull(); };

    type_into(window->entry, QStringLiteral("+2222"));
    click(window->btn);
    EXPECT_EQ(fake.calls, (QStringList{"apply", "fda"}));
    EXPECT_TRUE(guide_was_open);
    ASSERT_FALSE(window->_guide.isNull());
    EXPECT_EQ(window->_guide->port, 2222);
    // The pane's failure is shown nowhere.
    EXPECT_EQ(window->status->text(), fake.apply_result.message);
    EXPECT_EQ(text_colour(window->status), GREY);
    EXPECT_TRUE(window->_guide->verify_status->text().startsWith(QStringLiteral("Önce")));
}

// With a guide open on 3333, a successful apply of 2222 retargets that same window rather than
// opening a second one.
TEST_F(GuideHandoff, SuccessfulApplyRefreshesAnOpenGuide) {
    show_guide_with(QStringLiteral("3333"));
    QPointer<FdaGuideWindow> open = window->_guide;
    fake.apply_result = {true, QStringLiteral("applied")};
    type_into(window->entry, QStringLiteral("2222"));
    click(window->btn);
    EXPECT_EQ(window->_guide, open);
    EXPECT_EQ(open->port, 2222);
    EXPECT_EQ(guide_windows(), 1);
}

// A cancelled apply, an apply whose listener did not open, and a successful apply of 22 all open
// no guide and never call fda.
TEST_F(GuideHandoff, FailedCancelledOrDefaultApplyOpensNothing) {
    struct Case {
        QString typed;
        Outcome result;
    };
    const Case cases[] = {
        {"2222", {false, "Admin authorization canceled."}},
        {"2222",
         {false, "Apply reported success but 2222 is not open. Test: nc -vz 127.0.0.1 2222"}},
        {"22", {true, "Custom SSH port removed. Only Remote Login port 22 remains."}},
    };
    for (const Case& c : cases) {
        fake.apply_result = c.result;
        type_into(window->entry, c.typed);
        click(window->btn);
        // The message labels the failure because two cases share the typed text 2222.
        EXPECT_TRUE(window->_guide.isNull()) << c.result.message.toStdString();
    }
    EXPECT_FALSE(fake.calls.contains(QStringLiteral("fda")));
}

// Successfully applying 22 while a guide is open on 2222 leaves it open, with its port and title
// unchanged.
TEST_F(GuideHandoff, ApplyingTwentyTwoLeavesAnOpenGuideAlone) {
    show_guide_with(QStringLiteral("2222"));
    fake.apply_result = {
        true, QStringLiteral("Custom SSH port removed. Only Remote Login port 22 remains.")};
    type_into(window->entry, QStringLiteral("22"));
    click(window->btn);
    ASSERT_FALSE(window->_guide.isNull());
    EXPECT_EQ(window->_guide->port, 2222);
    EXPECT_EQ(window->_guide->windowTitle(), QStringLiteral("Full Disk Access — port 2222"));
}
