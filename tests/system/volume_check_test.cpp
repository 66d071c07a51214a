/*
 * verify_alt_port_volume_access runs three steps in order: an nc check of the port, a listing of
 * transfer volumes under the given folder, then one ssh run on the first volume. A failure at any
 * step stops the steps after it. The ssh run's remote command prints up to five lines of find
 * output, then a __QRV_COUNT__= marker with the file count. classify_volume_probe turns the ssh
 * result into an Outcome message. The fake ssh logs its arguments to ssh.args and the
 * SSH_AUTH_SOCK it sees to ssh.auth_sock, which the tests read back.
 */
#include "support/fake_tools_test.h"
#include "system/volume_check.h"
#include "system/volume_verdict.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

class VolumeCheck : public FakeToolsTest {
protected:
    void SetUp() override {
        FakeToolsTest::SetUp();
        // By default the port answers as open, so tests reach the volume and ssh steps.
        env.set("QV_FAKE_NC", QStringLiteral("open"));
    }
    QString volumes() const { return world.path(QStringLiteral("Volumes")); }
    void mount(const QString& name) const { QDir().mkpath(volumes() + u'/' + name); }
    Outcome verify(qint64 port = 2222, double timeout = SSH_PROBE_TIMEOUT_SEC) const {
        return verify_alt_port_volume_access(port, volumes(), timeout);
    }
    // ssh.args holds one argument per line; the trailing newline leaves an empty last element,
    // which is dropped.
    QStringList ssh_args() const {
        QStringList lines =
            QString::fromUtf8(read_file(world.log_dir() + QStringLiteral("/ssh.args")))
                .split(u'\n');
        lines.removeLast();
        return lines;
    }
    bool ssh_ran() const { return QFile::exists(world.log_dir() + QStringLiteral("/ssh.args")); }
};

CommandResult ran(int status, const QString& out, const QString& err = {}) {
    return {status, out, err};
}

// The login "me" is fixed here because classify_volume_probe receives the manual line ready-made.
const QString MANUAL =
    QStringLiteral("ssh -p 2222 me@127.0.0.1 'find /Volumes/CARD -type f | wc -l'");
const QStringList ONE = {QStringLiteral("/Volumes/CARD")};
// Only two of the other volumes are named in messages: with FOUR, "Fourth" never appears.
const QStringList FOUR = {QStringLiteral("/Volumes/CARD"), QStringLiteral("/Volumes/Disk B"),
                          QStringLiteral("/Volumes/Third"), QStringLiteral("/Volumes/Fourth")};

} // namespace

// Only the port check runs, with a one-second timeout, and no ssh call is made.
TEST_F(VolumeCheck, NoListenerStopsBeforeVolumesAndSsh) {
    env.set("QV_FAKE_NC", QStringLiteral("closed"));
    mount(QStringLiteral("CARD"));
    const Outcome outcome = verify();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Port 2222 is not listening. Click Apply again, then Verify."));
    EXPECT_FALSE(ssh_ran());
    EXPECT_EQ(world.log(QStringLiteral("nc")),
              QStringList{QStringLiteral("-z -G 1 127.0.0.1 2222")});
}

TEST_F(VolumeCheck, NoVolumeStopsBeforeSsh) {
    // "Macintosh HD" is not a transfer volume, so nothing is left to check.
    mount(QStringLiteral("Macintosh HD"));
    const Outcome outcome = verify();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(
        outcome.message,
        QStringLiteral(
            "No camera/transfer disk under /Volumes. Mount the disk, then click Verify again."));
    EXPECT_FALSE(ssh_ran());
}

// The fifteen words are ssh, -p and the port, five -o pairs, the login@host, and the remote
// command. "Card 'A'" becomes 'path/Card '"'"'A'"'"'', and zz is listed as also mounted.
TEST_F(VolumeCheck, RunsSshWithTheFifteenWordsAndAnAgentSocket) {
    mount(QStringLiteral("Card 'A'"));
    mount(QStringLiteral("zz"));
    env.unset("SSH_AUTH_SOCK");
    env.set("QV_FAKE_SSH_STDOUT", QStringLiteral("/x/DCIM/1.JPG\\n__QRV_COUNT__=3\\n"));
    const QString path = volumes() + QStringLiteral("/Card 'A'");
    const QString quoted =
        QStringLiteral("'") + volumes() + QStringLiteral("/Card '\"'\"'A'\"'\"''");
    const QString login = current_login_name();

    const Outcome outcome = verify(2222);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message,
              QStringLiteral("OK — port 2222 can read Card 'A': 3 file(s) (also mounted: zz). "
                             "Set the same port in Skarvel and start sync."));
    // In the remote command, errors from the first find are merged into the five sample lines. The
    // count's find discards errors, and tr strips the padding that wc adds around the number.
    const QStringList expected = {
        "words=15",
        "ssh",
        "-p",
        "2222",
        "-o",
        "StrictHostKeyChecking=no",
        "-o",
        "UserKnownHostsFile=/dev/null",
        "-o",
        "BatchMode=yes",
        "-o",
        "ConnectTimeout=8",
        "-o",
        "PreferredAuthentications=publickey",
        login + QStringLiteral("@127.0.0.1"),
        QStringLiteral("find ") + quoted +
            QStringLiteral(" -type f 2>&1 | /usr/bin/head -n 5; /bin/echo __QRV_COUNT__=$(find ") +
            quoted + QStringLiteral(" -type f 2>/dev/null | /usr/bin/wc -l | /usr/bin/tr -d ' ')"),
    };
    EXPECT_EQ(ssh_args(), expected);
    // With SSH_AUTH_SOCK unset, the fake sees no socket; once it is set, the same path reaches
    // ssh.
    EXPECT_EQ(QString::fromUtf8(read_file(world.log_dir() + QStringLiteral("/ssh.auth_sock"))),
              QStringLiteral("[]\n"));

    env.set("SSH_AUTH_SOCK", QStringLiteral("/tmp/agent.sock"));
    verify(2222);
    EXPECT_EQ(QString::fromUtf8(read_file(world.log_dir() + QStringLiteral("/ssh.auth_sock"))),
              QStringLiteral("[/tmp/agent.sock]\n"));
}

// The outer single quotes protect the whole remote command locally, and the inner quoting protects
// the path on the remote side. A safe path like /Volumes/CARD therefore needs only the outer pair.
TEST_F(VolumeCheck, ManualLineQuotesThePathTwice) {
    EXPECT_EQ(manual_count_line(2222, QStringLiteral("me"), QStringLiteral("/Volumes/CARD")),
              MANUAL);
    EXPECT_EQ(
        manual_count_line(2222, QStringLiteral("me"), QStringLiteral("/Volumes/My Card")),
        QStringLiteral(
            "ssh -p 2222 me@127.0.0.1 'find '\"'\"'/Volumes/My Card'\"'\"' -type f | wc -l'"));
}

// The cases show these rules. Status 255 with login-refusal text gives the login message.
// "Operation not permitted" anywhere means TCC blocks access, even at status 0, and the Detail
// comes from stderr whenever stderr is non-empty. "Permission denied" at status 0 still counts.
// The last line with the marker decides the count, and a line with two markers gives none. Any
// other non-zero status reports stderr, then trimmed stdout, then "exit N".
TEST_F(VolumeCheck, VerdictForEveryKindOfAnswer) {
    const QString login_failed =
        QStringLiteral("Port is open, but passwordless SSH to this Mac failed (keys not set up). "
                       "That is OK for Quorvane "
                       "(password auth).\n\nAfter Full Disk Access for sshd, run this in Terminal "
                       "and confirm a number greater "
                       "than 0 (not Operation not permitted):\n\n") +
        MANUAL;
    const QString ok12 = QStringLiteral(
        "OK — port 2222 can read CARD: 12 file(s). Set the same port in Skarvel and start sync.");
    const QString no_count =
        QStringLiteral("SSH on port 2222 succeeded for CARD. Set the same port in Skarvel.");
    const QString tcc_tail = QStringLiteral(
        "\n\nIn Full Disk Access: enable /usr/sbin/sshd (checkbox ON), re-Apply this "
        "port, remount the disk, then Verify again.");
    struct Case {
        const char* what;
        QStringList volumes;
        CommandResult result;
        bool ok;
        QString message;
    };
    const Case cases[] = {
        {"login refused", ONE, ran(255, "", "me@127.0.0.1: Permission denied (publickey).\n"),
         false, login_failed},
        {"authentication word", ONE, ran(255, "Too many Authentication failures"), false,
         login_failed},
        {"privacy at status 0", ONE,
         ran(0, "find: /Volumes/CARD/DCIM: Operation not permitted\n__QRV_COUNT__=0\n"), false,
         QStringLiteral("TCC still blocks volume access on port 2222.\nDetail: find: "
                        "/Volumes/CARD/DCIM: Operation "
                        "not permitted\n__QRV_COUNT__=0") +
             tcc_tail},
        {"privacy detail prefers stderr, even blank", ONE,
         ran(0, "find: x: Operation not permitted\n", "  \n"), false,
         QStringLiteral("TCC still blocks volume access on port 2222.\nDetail: ") + tcc_tail},
        {"permission denied at status 0 is no login failure", ONE,
         ran(0, "find: /Volumes/CARD/.Trashes: Permission denied\n__QRV_COUNT__=12\n"), true, ok12},
        {"zero files, one volume", ONE, ran(0, "__QRV_COUNT__=0\n"), true,
         QStringLiteral("Port 2222 can read CARD, but 0 files found. Disk may be empty — Quorvane "
                        "will see the same.")},
        {"zero files, four volumes", FOUR, ran(0, "__QRV_COUNT__=0\n"), true,
         QStringLiteral("Port 2222 can read CARD (also mounted: Disk B, Third), but 0 files found. "
                        "Disk may be "
                        "empty — Quorvane will see the same.")},
        {"seven files, four volumes", FOUR, ran(0, "a\n__QRV_COUNT__=7\n"), true,
         QStringLiteral("OK — port 2222 can read CARD: 7 file(s) (also mounted: Disk B, Third). "
                        "Set the same port "
                        "in Skarvel and start sync.")},
        {"no marker", ONE, ran(0, "hello\n"), true, no_count},
        {"number then no number", ONE, ran(0, "__QRV_COUNT__=5\n__QRV_COUNT__=x\n"), true,
         no_count},
        {"no number then number", ONE, ran(0, "__QRV_COUNT__=x\n__QRV_COUNT__=12\n"), true, ok12},
        {"spaces around the digits", ONE, ran(0, "__QRV_COUNT__=   12  \n"), true, ok12},
        {"marker twice on a line", ONE,
         ran(0, "__QRV_COUNT__=12\n__QRV_COUNT__=3 __QRV_COUNT__=4\n"), true, no_count},
        {"marker on stderr counts", ONE, ran(0, "", "__QRV_COUNT__=12"), true, ok12},
        {"plus sign and underscores print plainly", ONE, ran(0, "__QRV_COUNT__=+0_12\n"), true,
         ok12},
        {"non-zero status with a count", ONE, ran(1, "__QRV_COUNT__=12\n", "boom\n"), false,
         QStringLiteral("Probe failed on port 2222.\nboom\n\nManual check:\n") + MANUAL},
        {"non-zero status, nothing said", ONE, ran(3, ""), false,
         QStringLiteral("Probe failed on port 2222.\nexit 3\n\nManual check:\n") + MANUAL},
        {"blank stderr hides stdout", ONE, ran(1, "text", "   "), false,
         QStringLiteral("Probe failed on port 2222.\n\n\nManual check:\n") + MANUAL},
        {"stdout when stderr is empty", ONE, ran(1, "  text  \n"), false,
         QStringLiteral("Probe failed on port 2222.\ntext\n\nManual check:\n") + MANUAL},
    };
    for (const Case& c : cases) {
        // classify_volume_probe is called directly, so no tool runs for these cases.
        const Outcome outcome = classify_volume_probe(2222, c.volumes, c.result, MANUAL);
        EXPECT_EQ(outcome.ok, c.ok) << c.what;
        EXPECT_EQ(outcome.message, c.message) << c.what;
    }
}

// Cuts count code points, not bytes or UTF-16 units.
TEST_F(VolumeCheck, DetailsAreCutInCodePoints) {
    // "ş" is two bytes and "𝟘" two UTF-16 units; cuts count neither.
    const QString turkish = QString(500, QChar(0x015F));
    const QString wide = QString::fromUtf8("\xF0\x9D\x9F\x98").repeated(400);
    const Outcome failed = classify_volume_probe(2222, ONE, ran(1, "", turkish), MANUAL);
    // 500 of "ş" are cut to 300 code points for a failed probe's detail.
    EXPECT_EQ(failed.message.split(u'\n')[1], turkish.left(300));
    const Outcome wide_failed = classify_volume_probe(2222, ONE, ran(1, "", wide), MANUAL);
    // The four-byte character takes two UTF-16 units, so 300 code points come to 600 units.
    EXPECT_EQ(wide_failed.message.split(u'\n')[1], wide.left(600));
    const Outcome blocked = classify_volume_probe(
        2222, ONE, ran(0, "", QStringLiteral("Operation not permitted ") + wide), MANUAL);
    EXPECT_EQ(blocked.message.split(u'\n')[1],
              QStringLiteral("Detail: ") +
                  left_code_points(QStringLiteral("Operation not permitted ") + wide, 240));
    // A TCC detail is cut to 240 code points: the 24-character prefix plus 216 wide characters,
    // which is 24 + 2 × 216 UTF-16 units.
    EXPECT_EQ(left_code_points(QStringLiteral("Operation not permitted ") + wide, 240).size(),
              24 + 2 * 216);
}

TEST_F(VolumeCheck, CountBeyondSixtyFourBitsSaturates) {
    // A count too large for qint64 gives its maximum instead of wrapping or failing.
    EXPECT_EQ(scan_file_count(QStringLiteral("__QRV_COUNT__=123456789012345678901234567890")),
              std::numeric_limits<qint64>::max());
}

TEST_F(VolumeCheck, TimeOutOffersTheManualLineAndLeavesNothingRunning) {
    mount(QStringLiteral("CARD"));
    env.set("QV_FAKE_SSH_SLEEP", QStringLiteral("30"));
    // The fake sleeps 30 s against a 2 s limit, so the run must be stopped by the timeout.
    const Outcome outcome = verify(2222, 2.0);
    EXPECT_FALSE(outcome.ok);
    const QString manual =
        manual_count_line(2222, current_login_name(), volumes() + QStringLiteral("/CARD"));
    EXPECT_EQ(outcome.message,
              QStringLiteral("SSH to port 2222 timed out.\n\nRun in Terminal:\n") + manual);
    // ssh.sleeper holds the pid of a process the fake left running; waiting for it to disappear
    // shows the timeout ends it too, not only ssh.
    const qint64 sleeper =
        read_file(world.log_dir() + QStringLiteral("/ssh.sleeper")).trimmed().toLongLong();
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(wait_until([&] { return !process_alive(sleeper); }));
}

TEST_F(VolumeCheck, MissingToolsBecomeFailureOutcomes) {
    mount(QStringLiteral("CARD"));
    const QString only_nc = world.path(QStringLiteral("only-nc"));
    QDir().mkpath(only_nc);
    QFile::link(fakes_dir() + QStringLiteral("/nc"), only_nc + QStringLiteral("/nc"));
    // With only nc on PATH, the port check passes and ssh fails to start; that error becomes a
    // message with the manual line.
    env.set("PATH", only_nc);
    const QString manual =
        manual_count_line(2222, current_login_name(), volumes() + QStringLiteral("/CARD"));
    Outcome outcome = verify();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(
        outcome.message,
        QStringLiteral("SSH probe failed: ssh: No such file or directory\n\nRun in Terminal:\n") +
            manual);

    // With an empty PATH, nc cannot start either; the CommandStartError that port_is_open throws
    // becomes a failure outcome here.
    env.set("PATH", world.path(QStringLiteral("empty")));
    outcome = verify();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Could not check port 2222: nc: No such file or directory"));
}

TEST_F(VolumeCheck, MegabytesOfBrokenOutputGiveACutDetail) {
    mount(QStringLiteral("CARD"));
    // Status 255 with five million bytes of output, but without login-refusal text, gives the
    // generic probe failure, not the login message.
    env.set("QV_FAKE_SSH_STATUS", QStringLiteral("255"));
    env.set("QV_FAKE_SSH_FLOOD", QStringLiteral("5000000"));
    const Outcome outcome = verify();
    EXPECT_FALSE(outcome.ok);
    const QStringList lines = outcome.message.split(u'\n');
    // The lines are the header, the cut detail, a blank line, "Manual check:" and the manual line.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Probe failed on port 2222."));
    // The flood decodes to replacement characters and is cut to 300 code points.
    EXPECT_EQ(lines[1], QString(300, QChar(0xFFFD)));
}
