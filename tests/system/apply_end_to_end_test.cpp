// The whole apply road: the fake osascript runs the generated script for real under
// bash, in a mapped root, from a temporary folder whose path needs quoting.
#include "core/current_port.h"
#include "core/settings.h"
#include "system/apply.h"
#include "system/apply_fixture.h"
#include "system/listener_probe.h"

#include <QFileInfo>
#include <QProcess>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Returns the full command line ps shows for pid, trimmed; empty once the process is gone.
QString command_line(qint64 pid) {
    QProcess ps;
    ps.start(QStringLiteral("/bin/ps"), {QStringLiteral("-o"), QStringLiteral("command="),
                                         QStringLiteral("-p"), QString::number(pid)});
    ps.waitForFinished();
    return QString::fromUtf8(ps.readAllStandardOutput()).trimmed();
}

} // namespace

TEST_F(ApplyWorld, CustomPortThenDefaultPortEndToEnd) {
    // The folder name holds an apostrophe, a space and a $(...) substitution, so every path in the
    // script must be quoted to work. The PWNED checks at the end show that no substitution ran.
    use_tmpdir(world.path(QStringLiteral("user's tmp $(touch PWNED)")));
    // Nothing listens on this port yet, so port_is_open afterwards reflects only the server the
    // script started.
    const int port = free_tcp_port();
    // in_root maps each absolute path into the fake root the script writes to.
    const QString sshd_in_root = world.in_root(SSHD_BIN);
    const QString state = world.in_root(STATE_FILE);
    const QString plist = world.in_root(ALT_PLIST);

    const Outcome added = apply_port_with_admin(port, sshd_in_root);
    ASSERT_TRUE(added.ok) << added.message.toStdString();
    EXPECT_EQ(added.message,
              QStringLiteral("SSH now also listens on %1 (sshd -p). Remote Login (22) stays "
                             "enabled. Complete Full Disk Access steps in the guide window.")
                  .arg(port));
    EXPECT_EQ(read_current_port(state, plist), port);
    // Exactly one process was recorded: the fake listener, started under the name /usr/sbin/sshd
    // with the chosen port.
    const QList<qint64> pids = world.recorded_pids();
    ASSERT_EQ(pids.size(), 1);
    EXPECT_EQ(command_line(pids[0]), QStringLiteral("/usr/sbin/sshd -p %1").arg(port));
    EXPECT_TRUE(port_is_open(port));
    EXPECT_EQ(leftovers(), QStringList());

    // Applying DEFAULT_PORT removes the custom setup instead of adding a port.
    const Outcome removed = apply_port_with_admin(DEFAULT_PORT, sshd_in_root);
    ASSERT_TRUE(removed.ok) << removed.message.toStdString();
    EXPECT_EQ(removed.message,
              QStringLiteral("Custom SSH port removed. Only Remote Login port 22 remains."));
    // Polls, because the stopped server may take a moment to exit.
    EXPECT_TRUE(wait_until([&] { return !process_alive(pids[0]); }));
    EXPECT_FALSE(port_is_open(port));
    EXPECT_FALSE(QFileInfo::exists(state));
    EXPECT_FALSE(QFileInfo::exists(plist));
    // With both files gone, read_current_port falls back to DEFAULT_PORT.
    EXPECT_EQ(read_current_port(state, plist), DEFAULT_PORT);
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(world.path(QStringLiteral("PWNED"))));
    EXPECT_FALSE(QFileInfo::exists(tmpdir + QStringLiteral("/PWNED")));
}

// QV_FAKE_SSHD=silent leaves the port closed, so the script's check fails. The error log written
// beforehand is then expected in the message after the listener_not_open marker, followed by the
// status.
TEST_F(ApplyWorld, ScriptFailureReachesTheMessageEndToEnd) {
    env.set("QV_FAKE_SSHD", QStringLiteral("silent"));
    write_file(world.in_root(ALT_ERR_LOG), "sshd: fatal: no hostkeys\n");
    const int port = free_tcp_port();
    const Outcome outcome = apply_port_with_admin(port, world.in_root(SSHD_BIN));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(
        outcome.message,
        QStringLiteral(
            "sshd did not open port %1. Keep Remote Login enabled. Detail: 0:120: execution error: "
            "listener_not_open:%1\nsshd: fatal: no hostkeys (3)")
            .arg(port));
    // The files stay installed and name the new port.
    EXPECT_EQ(read_current_port(world.in_root(STATE_FILE), world.in_root(ALT_PLIST)), port);
}
