/*
 * Tests FdaGuideWindow on its own. The fixture shows a plain master widget and a guide for port
 * 2222 parented to it, built over FakeOperations. One free test pins the steps text line by line.
 * The fixture tests check the starting texts and sizes, that the body is read-only, and how the
 * status colour follows the error flag and a leading "OK". They also check what each of the four
 * buttons does through the fake. The guide is held in a QPointer so a test can see that it was
 * destroyed.
 */
#include "ui/fake_operations.h"
#include "ui/guide_window.h"
#include "ui/ui_helpers.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

class GuideWindow : public ::testing::Test {
protected:
    void SetUp() override {
        master.show();
        // Allocated with new and parented to master, so master deletes it. Fields are destroyed in
        // the order guide, master, fake, so the guide goes before the fake it was built from.
        guide = new FdaGuideWindow(&master, 2222, fake.ops());
        guide->show();
    }
    FakeOperations fake;
    QWidget master;
    // QPointer becomes null once the window is deleted, which the Close test relies on.
    QPointer<FdaGuideWindow> guide;
};

} // namespace

TEST(GuideText, NamesThePortThreeTimesInTwentyFiveLines) {
    const QStringList lines = _guide_steps_text(2222).split(u'\n');
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[0], QStringLiteral("Port 2222 dinlemeye açıldı."));
    EXPECT_EQ(lines[1], QStringLiteral("macOS, Full Disk Access’i uygulamaya sessizce vermez — bu "
                                       "adımları bir kez tamamlayın:"));
    EXPECT_EQ(
        lines[3],
        QStringLiteral(
            "1) Aşağıdaki “Open Full Disk Access” düğmesine basın (System Settings açılır)."));
    EXPECT_EQ(lines[5],
              QStringLiteral("2) System Settings → Privacy & Security → Full Disk Access"));
    EXPECT_EQ(lines[7],
              QStringLiteral("3) + düğmesine tıklayın (gerekirse şifre ile kilidi açın)."));
    EXPECT_EQ(lines[9], QStringLiteral("4) Cmd+Shift+G → şu yolu yapıştırın → Open:"));
    EXPECT_EQ(lines[10], QStringLiteral("     /usr/sbin/sshd"));
    EXPECT_EQ(lines[12], QStringLiteral("5) Listede sshd satırının tikini AÇIK yapın."));
    EXPECT_EQ(lines[13],
              QStringLiteral("   sshd-keygen-wrapper de açık kalsın (Remote Login / port 22)."));
    EXPECT_EQ(
        lines[15],
        QStringLiteral("6) İsteğe bağlı: General → Sharing → Remote Login → Off, bekleyin, On."));
    EXPECT_EQ(lines[17],
              QStringLiteral("7) Kamera / transfer disk takılıysa çıkarıp yeniden takın."));
    EXPECT_EQ(lines[19], QStringLiteral("8) “Verify volume access” ile kontrol edin."));
    EXPECT_EQ(lines[20],
              QStringLiteral(
                  "   (SSH anahtarı yoksa ekrandaki Terminal komutunu çalıştırın; sayı > 0 olmalı, "
                  "Operation not permitted olmamalı.)"));
    EXPECT_EQ(lines[22],
              QStringLiteral("9) Skarvel (Endpoint) → SSH Port 2222 → Apply → Start Sync."));
    EXPECT_EQ(lines[24],
              QStringLiteral(
                  "Not: Port 22 zaten sshd-keygen-wrapper FDA’sı ile çalışır. Ek dinleyici (2222) "
                  "için /usr/sbin/sshd’yi ayrıca açmanız gerekir."));
    // The blank separator lines; the index is printed on failure.
    for (const int empty : {2, 4, 6, 8, 11, 14, 16, 18, 21, 23}) {
        EXPECT_TRUE(lines[empty].isEmpty()) << empty;
    }
    // There is no range check: -5 is written as it is.
    EXPECT_EQ(_guide_steps_text(-5).split(u'\n')[0], QStringLiteral("Port -5 dinlemeye açıldı."));
}

// Starting state: port in the title and heading, the body equal to _guide_steps_text(2222), and
// the grey starting verify text. It is 640x580 with a 560x500 minimum, a separate non-modal window
// whose parent is master, and its copy and close buttons are 140 wide.
TEST_F(GuideWindow, ShowsItsPortAndStartingTexts) {
    EXPECT_EQ(guide->windowTitle(), QStringLiteral("Full Disk Access — port 2222"));
    EXPECT_EQ(guide->heading->text(), QStringLiteral("Port 2222 — sıradaki adımlar"));
    EXPECT_EQ(guide->body->toPlainText(), _guide_steps_text(2222));
    EXPECT_EQ(guide->verify_status->text(),
              QStringLiteral("Önce Full Disk Access’te sshd’yi açın; sonra Verify ile "
                             "kontrol edin. macOS FDA’yı otomatik veremez."));
    EXPECT_EQ(text_colour(guide->verify_status), GREY);
    EXPECT_EQ(guide->size(), QSize(640, 580));
    EXPECT_EQ(guide->minimumSize(), QSize(560, 500));
    EXPECT_TRUE(guide->isWindow());
    EXPECT_EQ(guide->parentWidget(), &master);
    EXPECT_FALSE(guide->isModal());
    EXPECT_EQ(guide->open_button->text(), QStringLiteral("Open Full Disk Access"));
    EXPECT_EQ(guide->copy_button->text(), QStringLiteral("Copy sshd path"));
    EXPECT_EQ(guide->verify_button->text(), QStringLiteral("Verify volume access"));
    EXPECT_EQ(guide->close_button->text(), QStringLiteral("Close"));
    EXPECT_EQ(guide->copy_button->width(), 140);
    EXPECT_EQ(guide->close_button->width(), 140);
    EXPECT_TRUE(guide->close_button->styleSheet().contains(QStringLiteral("#374151")));
    EXPECT_TRUE(guide->heading->font().bold());
}

// Typing, Backspace, Delete and a Ctrl+A then Ctrl+X cut all leave the body unchanged.
TEST_F(GuideWindow, TextCannotBeTypedIntoOrDeleted) {
    guide->body->setFocus();
    QTest::keyClicks(guide->body, QStringLiteral("typed"));
    QTest::keyClick(guide->body, Qt::Key_Backspace);
    QTest::keyClick(guide->body, Qt::Key_Delete);
    QTest::keyClick(guide->body, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(guide->body, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(guide->body->toPlainText(), _guide_steps_text(2222));
    EXPECT_TRUE(guide->body->isReadOnly());
}

// Rule from the cases: error true gives red whatever the text. Otherwise green only when the text
// starts with capital "OK", so "ok lower case" and "Verified, OK later" stay grey. The text is
// shown unchanged in every case.
TEST_F(GuideWindow, StatusColourFollowsErrorAndALeadingOk) {
    struct Case {
        QString message;
        bool error;
        QColor colour;
    };
    const Case cases[] = {
        {"OK — port 2222 can read CARD: 3 file(s).", false, GREEN},
        {"OK — port 2222 can read CARD: 3 file(s).", true, RED},
        {"ok lower case", false, GREY},
        {"Verified, OK later", false, GREY},
        {"Port 2222 can read CARD, but 0 files found.", false, GREY},
        {"Port 2222 is not listening.", true, RED},
    };
    for (const Case& c : cases) {
        guide->_set_verify_status(c.message, c.error);
        EXPECT_EQ(guide->verify_status->text(), c.message);
        EXPECT_EQ(text_colour(guide->verify_status), c.colour) << c.message.toStdString();
    }
}

// The first click gets the fake's default fda result, a success shown grey. The second gets the
// configured failure, shown in red with the fake's message. Both clicks reach the fake.
TEST_F(GuideWindow, OpenButtonShowsTheOutcome) {
    click(guide->open_button);
    EXPECT_EQ(guide->verify_status->text(), QStringLiteral("Full Disk Access settings opened."));
    EXPECT_EQ(text_colour(guide->verify_status), GREY);
    fake.fda_result = {
        false, QStringLiteral("Could not open System Settings. Open Full Disk Access manually.")};
    click(guide->open_button);
    EXPECT_EQ(guide->verify_status->text(), fake.fda_result.message);
    EXPECT_EQ(text_colour(guide->verify_status), RED);
    EXPECT_EQ(fake.calls, (QStringList{"fda", "fda"}));
}

// The clipboard is replaced, not appended to, and two clicks still leave the path exactly once.
TEST_F(GuideWindow, CopyPutsExactlyThePathOnTheClipboard) {
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    click(guide->copy_button);
    click(guide->copy_button);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/usr/sbin/sshd"));
    EXPECT_EQ(guide->verify_status->text(), QStringLiteral("Copied: /usr/sbin/sshd"));
    EXPECT_EQ(text_colour(guide->verify_status), GREY);
}

TEST_F(GuideWindow, VerifyShowsTheCheckingMessageThenTheVerdict) {
    bool looked = false;
    // Runs inside the fake's verify call, so it sees the status set before the call: the grey
    // checking message.
    fake.during_verify = [&] {
        looked = true;
        EXPECT_EQ(guide->verify_status->text(), QStringLiteral("Checking port and volume access…"));
        EXPECT_EQ(text_colour(guide->verify_status), GREY);
    };
    fake.verify_result = {true, QStringLiteral("OK — port 2222 can read CARD: 3 file(s). Set the "
                                               "same port in Skarvel and start sync.")};
    click(guide->verify_button);
    EXPECT_TRUE(looked);
    EXPECT_EQ(fake.verified, QList<qint64>{2222});
    EXPECT_EQ(guide->verify_status->text(), fake.verify_result.message);
    EXPECT_EQ(text_colour(guide->verify_status), GREEN);

    // A success whose text does not start with "OK" stays grey.
    fake.verify_result = {
        true, QStringLiteral("SSH on port 2222 succeeded for CARD. Set the same port in Skarvel.")};
    click(guide->verify_button);
    EXPECT_EQ(text_colour(guide->verify_status), GREY);
}

// Close deletes the guide, which is seen after settle runs the deferred deletion, and leaves
// master visible.
TEST_F(GuideWindow, CloseButtonDestroysTheWindow) {
    click(guide->close_button);
    settle();
    EXPECT_TRUE(guide.isNull());
    EXPECT_TRUE(master.isVisible());
}
