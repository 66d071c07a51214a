// The verification against a real OpenSSH server on 127.0.0.1: the test's own sshd
// with its own configuration, host key and authorized key, and an ssh-agent holding
// that key. Runs wherever OpenSSH's server is installed; QV_REQUIRE_REAL_SSHD=1 (set
// by tools/dev on Linux) turns its absence into a failure instead of a skip.
#include "support/fake_env.h"
#include "support/scoped_env.h"
#include "system/volume_check.h"
#include "system/volume_verdict.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// The fixed server path is both the skip check and the binary started, with or without the unshare
// wrapper.
const QString SSHD = QStringLiteral("/usr/sbin/sshd");

// The fixture builds a throwaway server: keys and config under world's ssh folder, sshd and
// ssh-agent each in their own process group, and PATH holding only the fake nc plus the real ssh.
class RealSshd : public ::testing::Test {
protected:
    void SetUp() override {
        // The test needs both the server binary and ssh-agent; either one missing means skip, or
        // fail when QV_REQUIRE_REAL_SSHD is 1.
        if (!QFileInfo(SSHD).isExecutable() ||
            QStandardPaths::findExecutable(QStringLiteral("ssh-agent")).isEmpty()) {
            if (qEnvironmentVariable("QV_REQUIRE_REAL_SSHD") == QLatin1String("1")) {
                FAIL() << "OpenSSH server and client are required for this test";
            }
            GTEST_SKIP() << "no OpenSSH server here";
        }
        dir = world.path(QStringLiteral("ssh"));
        QDir().mkpath(dir);
        // Keys are made with an empty passphrase, so ssh-add can load the user key without a
        // prompt.
        keygen(QStringLiteral("hostkey"));
        keygen(QStringLiteral("userkey"));
        // The user key authorizes itself, so the agent holding it can log in as the current user.
        QFile::copy(dir + QStringLiteral("/userkey.pub"), dir + QStringLiteral("/authorized_keys"));
        port = free_tcp_port();
        write_file(
            dir + QStringLiteral("/sshd_config"),
            QStringLiteral(
                "Port %1\nListenAddress 127.0.0.1\nHostKey %2/hostkey\n"
                "AuthorizedKeysFile %2/authorized_keys\nPidFile %2/sshd.pid\nStrictModes no\n"
                "UsePAM no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                "PermitRootLogin prohibit-password\nLogLevel ERROR\n")
                .arg(port)
                .arg(dir)
                .toUtf8());
        // The server starts before the agent, but the readiness check comes only after the PATH
        // and log setup.
        start_server();
        start_agent();

        // nc stands in for macOS's (a real TCP connect); ssh is the real client.
        const QString bin = world.path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        // Only nc is faked; its log goes to world's log folder through QV_FAKE_LOG.
        QFile::link(fakes_dir() + QStringLiteral("/nc"), bin + QStringLiteral("/nc"));
        env.prepend_path(bin);
        env.set("QV_FAKE_LOG", world.log_dir());
        // Readiness is tested with bash's /dev/tcp, a real connect that does not depend on the
        // fake nc under test.
        const bool up = wait_until([&] {
            return QProcess::execute(QStringLiteral("/bin/bash"),
                                     {QStringLiteral("-c"),
                                      QStringLiteral("exec 3<>/dev/tcp/127.0.0.1/%1").arg(port)}) ==
                   0;
        });
        // The server's stderr explains why it is not up, for example a refused config or missing
        // permissions.
        if (!up) {
            const std::string why = server.readAllStandardError().toStdString();
            if (qEnvironmentVariable("QV_REQUIRE_REAL_SSHD") == QLatin1String("1")) {
                FAIL() << "sshd did not come up: " << why;
            }
            // macOS's sshd may refuse to serve as an ordinary user; nothing to check then.
            GTEST_SKIP() << "sshd did not come up: " << why;
        }
    }

    // Each child is a process-group leader, so the negative pid kills the whole group, including
    // anything spawned under unshare or sh, before the direct child is reaped.
    void TearDown() override {
        for (QProcess* p : {&server, &agent}) {
            if (p->state() != QProcess::NotRunning) {
                ::kill(static_cast<pid_t>(-p->processId()), SIGKILL);
                p->kill();
                p->waitForFinished();
            }
        }
    }

    void keygen(const QString& name) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("ssh-keygen"),
                                    {QStringLiteral("-q"), QStringLiteral("-t"),
                                     QStringLiteral("ed25519"), QStringLiteral("-N"), QString(),
                                     QStringLiteral("-f"), dir + u'/' + name}),
                  0);
    }

    void start_server() {
        const QStringList args = {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                                  dir + QStringLiteral("/sshd_config")};
        // setpgid(0, 0) in the child makes it leader of a new group, which TearDown relies on.
        server.setChildProcessModifier([] { ::setpgid(0, 0); });
        // The wrapper is used only as root, only when /run/sshd is absent, and only when unshare
        // exists; otherwise sshd starts directly.
        if (::geteuid() == 0 && !QFileInfo::exists(QStringLiteral("/run/sshd")) &&
            !QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()) {
            // As root sshd wants its privilege-separation folder; give it one in a
            // private mount namespace rather than creating it on the machine.
            const QStringList wrapper = {
                QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral(
                    "mount -t tmpfs tmpfs /run && mkdir /run/sshd && exec \"$0\" \"$@\""),
                SSHD};
            // In sh -c, SSHD becomes $0 and the sshd arguments become $@, so the exec replaces the
            // shell with sshd and its own arguments.
            server.start(QStringLiteral("unshare"), wrapper + args);
        } else {
            server.start(SSHD, args);
        }
        ASSERT_TRUE(server.waitForStarted());
    }

    void start_agent() {
        agent_socket = dir + QStringLiteral("/agent.sock");
        agent.setChildProcessModifier([] { ::setpgid(0, 0); });
        // -D keeps the agent in the foreground and -a fixes its socket path, so the socket's
        // location is known in advance.
        agent.start(QStringLiteral("ssh-agent"),
                    {QStringLiteral("-D"), QStringLiteral("-a"), agent_socket});
        ASSERT_TRUE(agent.waitForStarted());
        // The socket file appears only after the agent is listening; before that, ssh-add and ssh
        // would find no agent.
        ASSERT_TRUE(wait_until([&] { return QFileInfo::exists(agent_socket); }));
        env.set("SSH_AUTH_SOCK", agent_socket);
    }

    // Only the first test loads the key; the second leaves the agent empty so public-key login
    // fails.
    void add_key() {
        ASSERT_EQ(QProcess::execute(QStringLiteral("ssh-add"),
                                    {QStringLiteral("-q"), dir + QStringLiteral("/userkey")}),
                  0);
    }

    QString volumes() const { return world.path(QStringLiteral("Volumes")); }

    FakeWorld world;
    ScopedEnv env;
    QString dir;
    QString agent_socket;
    int port = 0;
    QProcess server;
    QProcess agent;
};

} // namespace

TEST_F(RealSshd, CountsTheFilesOfAVolumeWithAnAwkwardName) {
    add_key();
    // The name holds quotes and a command substitution; it must reach the remote find as a literal
    // path.
    const QString name = QStringLiteral("Card 'A' $(touch PWNED)");
    const QString volume = volumes() + u'/' + name;
    write_file(volume + QStringLiteral("/DCIM/IMG_0001.JPG"), "jpeg");
    write_file(volume + QStringLiteral("/DCIM/IMG_0002.JPG"), "jpeg");
    write_file(volume + QStringLiteral("/notes.txt"), "text");
    QDir().mkpath(volumes() + QStringLiteral("/Second"));
    const QString home_pwned = QDir::homePath() + QStringLiteral("/PWNED");
    // A PWNED file already in the home folder cannot be blamed on this test, so home is checked
    // only when it was absent before.
    const bool pwned_before = QFileInfo::exists(home_pwned);

    // Three files count: two JPGs and notes.txt. "Card…" sorts before "Second", so it is the
    // volume checked and Second is listed as also mounted.
    const Outcome outcome = verify_alt_port_volume_access(port, volumes());
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message,
              QStringLiteral("OK — port %1 can read %2: 3 file(s) (also mounted: Second). Set the "
                             "same port in Skarvel and start sync.")
                  .arg(QString::number(port), name));

    // The manual line is one valid shell line: run it as it stands (only ssh's
    // questions about the unknown host key are answered in advance).
    const QString manual = manual_count_line(port, current_login_name(), volume);
    // The bash function shadows ssh for the manual line only, and `command ssh` inside it reaches
    // the real binary, so the line runs unattended.
    const ShellRun manual_run = world.bash(
        QStringLiteral(
            "ssh() { command ssh -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null "
            "-o BatchMode=yes -o LogLevel=ERROR \"$@\"; }\n") +
        manual);
    EXPECT_EQ(manual_run.status, 0) << manual_run.err.toStdString();
    EXPECT_EQ(manual_run.out.trimmed(), QStringLiteral("3"));

    // Each folder where a stray substitution could have run is checked for a PWNED file.
    for (const QString& where : {world.path(QString()), volumes(), volume, QDir::currentPath()}) {
        EXPECT_FALSE(QFileInfo::exists(where + QStringLiteral("/PWNED"))) << where.toStdString();
    }
    if (!pwned_before) {
        EXPECT_FALSE(QFileInfo::exists(home_pwned));
    }
}

TEST_F(RealSshd, WithoutAUsableKeyTheLoginMessageOffersTheManualLine) {
    QDir().mkpath(volumes() + QStringLiteral("/CARD"));
    const Outcome outcome = verify_alt_port_volume_access(port, volumes());
    EXPECT_FALSE(outcome.ok);
    const QStringList lines = outcome.message.split(u'\n');
    // The five lines are the login message, a blank line, the instruction, another blank line and
    // the manual count line.
    ASSERT_EQ(lines.size(), 5) << outcome.message.toStdString();
    EXPECT_EQ(
        lines[0],
        QStringLiteral("Port is open, but passwordless SSH to this Mac failed (keys not set up). "
                       "That is OK for Quorvane (password auth)."));
    EXPECT_EQ(lines[4],
              manual_count_line(port, current_login_name(), volumes() + QStringLiteral("/CARD")));
}
