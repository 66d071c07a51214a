/*
 * Tests the main window alone over FakeOperations. It covers the start state taken from the active
 * port, entry checking before any apply, the waiting state during apply, refilling the entry after
 * each apply, and platform failure shown in red. The fixture builds and shows one window per test.
 * Fake settings made before a click take effect on that click.
 */
#include "ui/fake_operations.h"
#include "ui/main_window.h"
#include "ui/ui_helpers.h"

#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Refusal for text that is not a whole number.
const QString NOT_INTEGER = QStringLiteral("Port must be an integer between 1 and 65535.");
// Refusal for a whole number outside 1–65535.
const QString OUT_OF_RANGE = QStringLiteral("Port must be between 1 and 65535.");
const QString INITIAL =
    QStringLiteral("Admin şifresi gerekir. Özel port sonrası FDA rehberini tamamlayın.");

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<RerOzuzUvavuroApp>(fake.ops());
        window->show();
    }
    FakeOperations fake;
    std::unique_ptr<RerOzuzUvavuroApp> window;
};

} // namespace

TEST_F(MainWindow, StartsWithTheActivePortAndItsTexts) {
    fake.current_port = 2222;
    // A separate window built after current_port is set, because the entry is filled from the
    // active port at construction and the fixture's window already exists.
    RerOzuzUvavuroApp w(fake.ops());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvane RER Ozuz Uvavuro 1.3.0"));
    EXPECT_EQ(w.entry->text(), QStringLiteral("2222"));
    EXPECT_EQ(w.entry->placeholderText(), QStringLiteral("2222"));
    EXPECT_EQ(w.btn->text(), QStringLiteral("Apply"));
    EXPECT_TRUE(w.btn->isEnabled());
    EXPECT_EQ(w.status->text(), INITIAL);
    EXPECT_EQ(text_colour(w.status), GREY);
    EXPECT_EQ(w.size(), QSize(560, 340));
    EXPECT_EQ(w.minimumSize(), QSize(520, 300));
    EXPECT_TRUE(w._guide.isNull());
    EXPECT_EQ(w.guide_button->text(), QStringLiteral("FDA rehberini tekrar göster"));
    EXPECT_TRUE(w.guide_button->styleSheet().contains(QStringLiteral("#374151")));
    EXPECT_TRUE(w.guide_button->styleSheet().contains(QStringLiteral("#4B5563")));
    QStringList labels;
    for (const QLabel* label : w.findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("Quorvane RER Ozuz Uvavuro")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Port")));
    EXPECT_TRUE(labels.contains(QStringLiteral(
        "Starts a second sshd with: sshd -p <port>\nKeeps Remote Login on 22. Apply 22 to remove "
        "the custom "
        "listener.\nÖzel port sonrası Full Disk Access rehberi açılır (/usr/sbin/sshd).")));
}

// Surrounding spaces, a leading plus, leading zeros and an underscore between digits are accepted
// as 2222, and the bounds 1 and 65535 are accepted. Empty text, a decimal, an inner space and
// letters are not integers. 0, -1, 65536 and a number too big for any integer type are out of
// range. Refused input never calls apply, keeps the typed text and leaves the button enabled.
TEST_F(MainWindow, EntryIsCheckedBeforeAnythingIsApplied) {
    struct Case {
        QString typed;
        int applied; // 0: nothing applied
        QString message;
    };
    const Case cases[] = {
        {" 2222 ", 2222, {}},
        {"+2222", 2222, {}},
        {"02222", 2222, {}},
        {"2_222", 2222, {}},
        {"1", 1, {}},
        {"65535", 65535, {}},
        {"22", 22, {}},
        {"", 0, NOT_INTEGER},
        {"2222.0", 0, NOT_INTEGER},
        {"22 22", 0, NOT_INTEGER},
        {"abc", 0, NOT_INTEGER},
        {"0", 0, OUT_OF_RANGE},
        {"-1", 0, OUT_OF_RANGE},
        {"65536", 0, OUT_OF_RANGE},
        {"99999999999999999999999", 0, OUT_OF_RANGE},
    };
    // A failing apply, so accepted cases open no guide.
    fake.apply_result = {false, QStringLiteral("Admin authorization canceled.")};
    for (const Case& c : cases) {
        // Cleared per case so the expectation sees only this click's call.
        fake.applied.clear();
        type_into(window->entry, c.typed);
        // A known status, so a refused case must visibly replace it.
        window->_set_status(QStringLiteral("before"));
        click(window->btn);
        // Every accepted port is nonzero, so 0 can mark a refused case.
        if (c.applied) {
            EXPECT_EQ(fake.applied, QList<int>{c.applied}) << c.typed.toStdString();
        } else {
            EXPECT_TRUE(fake.applied.isEmpty()) << c.typed.toStdString();
            EXPECT_EQ(window->status->text(), c.message) << c.typed.toStdString();
            EXPECT_EQ(text_colour(window->status), RED);
            EXPECT_EQ(window->entry->text(), c.typed) << "the entry keeps what was typed";
            EXPECT_TRUE(window->btn->isEnabled());
        }
    }
}

// An empty entry is refused even though the placeholder shows 2222.
TEST_F(MainWindow, PlaceholderIsNeverTheEntrysText) {
    window->entry->clear();
    ASSERT_EQ(window->entry->placeholderText(), QStringLiteral("2222"));
    click(window->btn);
    EXPECT_EQ(window->status->text(), NOT_INTEGER);
    EXPECT_TRUE(fake.applied.isEmpty());
}

TEST_F(MainWindow, WaitingMessageAndDisabledButtonShowWhileApplying) {
    bool looked = false;
    // Runs inside apply: the button is disabled and the grey waiting message is set. grab()
    // renders the window as it stands during the call.
    fake.during_apply = [&] {
        looked = true;
        EXPECT_FALSE(window->btn->isEnabled());
        EXPECT_EQ(window->status->text(),
                  QStringLiteral("Waiting for administrator authorization…"));
        EXPECT_EQ(text_colour(window->status), GREY);
        // What is on screen, not only what the widgets hold.
        const QImage shot = window->grab().toImage();
        EXPECT_FALSE(shot.isNull());
    };
    type_into(window->entry, QStringLiteral("2222"));
    click(window->btn);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(window->btn->isEnabled());
}

// After every apply, successful or not, the entry shows the port read back, e.g. "02222" becomes
// "3333" or "22". The status shows the apply message, red on failure and grey on success, even
// when the message starts with "OK".
TEST_F(MainWindow, EveryApplyRefillsTheEntryFromTheActivePort) {
    struct Case {
        Outcome result;
        int port_after;
        QColor colour;
    };
    const Case cases[] = {
        {{false, "Admin authorization canceled."}, 3333, RED},
        {{false, "Admin authorization canceled."}, 22, RED},
        {{true, "SSH now also listens on 2222 (sshd -p). Remote Login (22) stays enabled. Complete "
                "Full Disk "
                "Access steps in the guide window."},
         2222,
         GREY},
        {{true, "OK looks like success but the main window has no green"}, 2222, GREY},
        {{false,
          "sshd did not open port 2222. Keep Remote Login enabled. Detail: listener_not_open:2222"},
         2222,
         RED},
    };
    for (const Case& c : cases) {
        fake.apply_result = c.result;
        fake.port_after_apply = c.port_after;
        type_into(window->entry, QStringLiteral("02222"));
        click(window->btn);
        EXPECT_EQ(window->entry->text(), QString::number(c.port_after));
        EXPECT_EQ(window->status->text(), c.result.message);
        EXPECT_EQ(text_colour(window->status), c.colour) << c.result.message.toStdString();
        EXPECT_TRUE(window->btn->isEnabled());
    }
}

// When apply throws, the status is red with "Failed to apply Port 2222: " plus the error. The
// entry is refilled from current_port 4444, the button comes back and no guide opens.
TEST_F(MainWindow, PlatformFailureIsShownAndTheButtonComesBack) {
    fake.apply_throws = true;
    fake.current_port = 4444;
    type_into(window->entry, QStringLiteral("2222"));
    click(window->btn);
    EXPECT_TRUE(window->btn->isEnabled());
    EXPECT_EQ(window->entry->text(), QStringLiteral("4444"));
    EXPECT_EQ(window->status->text(),
              QStringLiteral("Failed to apply Port 2222: osascript: No such file or directory"));
    EXPECT_EQ(text_colour(window->status), RED);
    EXPECT_TRUE(window->_guide.isNull());
}
