// Runs the generated root script under real bash, with every absolute path it uses
// moved into a private root of recording fakes (tests/fakes). The fake ps lists only
// the processes this test started, so the real filter never sees the machine's own.
#include "core/alt_plist.h"
#include "core/apply_script.h"
#include "core/current_port.h"
#include "core/settings.h"
#include "support/fake_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Each test gets its own FakeWorld, so files, logs and recorded pids never carry over from one
// test to another.
class ApplyScriptRun : public ::testing::Test {
protected:
    // Starts a process whose command line reads `argv0 args` and records its pid.
    static QString start_process(const QString& name, const QString& argv0, const QString& args) {
        // exec -a sets the process's argv[0] to argv0 while it runs the fake listener, so ps shows
        // a command line such as "/usr/sbin/sshd -D -p 0". args is left unquoted so that it splits
        // into words, while argv0 and name sit inside single quotes and must not contain one. The
        // pid from $! goes both to the shared pids log and to name.pid, and the trailing "; " lets
        // several calls be chained in one prelude.
        return QStringLiteral("(exec -a '%1' \"$QV_FAKE_LISTENER\" %2 </dev/null >/dev/null 2>&1 & "
                              "echo $! | tee -a \"$QV_FAKE_LOG/pids\" > '%3.pid'); ")
            .arg(argv0, args, name);
    }

    // Reads the pid that start_process wrote for this name; a missing or empty file gives 0.
    qint64 pid_of(const QString& name) const {
        return read_file(world.path(name + QStringLiteral(".pid"))).trimmed().toLongLong();
    }

    // Writes the script and its two input files, then runs it after `prelude`.
    ShellRun run(int port, const QString& prelude = {}, const QProcessEnvironment& extra = {},
                 const QString& src_dir_name = QStringLiteral("src")) {
        // src_dir_name lets a test pick an awkward folder name for the temporary sources.
        const QString src = world.path(src_dir_name);
        QDir().mkpath(src);
        const QString plist_src = src + QStringLiteral("/alt.plist");
        const QString state_src = src + QStringLiteral("/port.txt");
        // The removal script never reads the sources, so none are written for DEFAULT_PORT.
        if (port != DEFAULT_PORT) {
            write_file(plist_src, build_alt_plist(port));
            write_file(state_src, state_file_text(port));
        }
        const QString script = world.path(QStringLiteral("apply.sh"));
        write_file(script, build_apply_script(port, plist_src, state_src).toUtf8());
        // The scope pid is exported before the prelude, so every process that the prelude and the
        // script start has it in its environment.
        return world.bash(QStringLiteral("export QV_FAKE_SCOPE_PID=$$; ") + prelude +
                              QStringLiteral("/bin/bash '%1/run_mapped.sh' '%2' '%3'")
                                  .arg(fakes_dir(), world.root(), script),
                          extra);
    }

    // These are the installed locations mapped into the world's private root, where the script's
    // absolute paths end up.
    QString plist() const { return world.in_root(ALT_PLIST); }
    QString state() const { return world.in_root(STATE_FILE); }

    static QProcessEnvironment with(const QString& key, const QString& value) {
        QProcessEnvironment env;
        env.insert(key, value);
        return env;
    }

    QStringList launchctl_calls() const { return world.log(QStringLiteral("launchctl")); }

    // These are the three launchctl calls that every script makes first, in this order, whether it
    // removes or installs.
    QStringList stop_calls() const {
        return {QStringLiteral("bootout system/") + ALT_LABEL,
                QStringLiteral("disable system/") + ALT_LABEL,
                QStringLiteral("unload -w ") + plist()};
    }

    FakeWorld world;
};

} // namespace

// Every stop step tolerates failure and rm -f tolerates absent files, so an empty system still
// gives status 0 and no error text. ps runs exactly once and nothing sleeps.
TEST_F(ApplyScriptRun, RemovalSucceedsWhenNothingIsInstalled) {
    const ShellRun r = run(DEFAULT_PORT);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    EXPECT_EQ(launchctl_calls(), stop_calls());
    EXPECT_EQ(world.log(QStringLiteral("ps")),
              QStringList{QStringLiteral("ax -o pid= -o command=")});
    EXPECT_TRUE(world.log(QStringLiteral("sleep")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(state()).absolutePath()))
        << "the removal script creates no folder";
}

// Of the three processes, only "custom" has both /usr/sbin/sshd and -p on its command line;
// "plain" lacks -p and "other" lacks the path, so both must survive.
TEST_F(ApplyScriptRun, RemovalDeletesFilesAndEndsOnlyCustomServers) {
    write_file(plist(), build_alt_plist(2222));
    write_file(state(), "2222\n");
    const QString prelude =
        start_process(QStringLiteral("custom"), QStringLiteral("/usr/sbin/sshd"),
                      QStringLiteral("-D -p 0")) +
        start_process(QStringLiteral("plain"), QStringLiteral("/usr/sbin/sshd"),
                      QStringLiteral("-D")) +
        start_process(QStringLiteral("other"), QStringLiteral("sleeper"), QStringLiteral("-p 0"));
    const ShellRun r = run(DEFAULT_PORT, prelude);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(plist()));
    EXPECT_FALSE(QFileInfo::exists(state()));
    // rm removes only the files; the folder that held them is left in place.
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(state()).absolutePath())) << "the support folder stays";

    // wait_until polls, because the process ends some time after kill returns.
    EXPECT_TRUE(wait_until([&] { return !process_alive(pid_of(QStringLiteral("custom"))); }));
    EXPECT_TRUE(process_alive(pid_of(QStringLiteral("plain"))));
    EXPECT_TRUE(process_alive(pid_of(QStringLiteral("other"))));

    // Only the custom server was selected: never the filter, the shell or the fakes.
    const QStringList killed = world.log(QStringLiteral("kill"));
    ASSERT_EQ(killed.size(), 1) << killed.join(u'\n').toStdString();
    EXPECT_EQ(killed[0],
              QStringLiteral("%1 /usr/sbin/sshd -D -p 0").arg(pid_of(QStringLiteral("custom"))));
}

TEST_F(ApplyScriptRun, InstallEndsTheOldServerInstallsFilesAndHandsTheJobToLaunchd) {
    // A free port is needed, since the fake server started by the script listens on it and nc must
    // reach it.
    const int port = free_tcp_port();
    write_file(plist(), "old job");
    write_file(state(), "1111\n");
    // The old files are made owner-only, so matching mode_644 afterwards shows that chmod ran
    // rather than the old mode surviving.
    QFile::setPermissions(plist(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(state(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString prelude = start_process(QStringLiteral("old"), QStringLiteral("/usr/sbin/sshd"),
                                          QStringLiteral("-p 0"));

    const ShellRun r = run(port, prelude);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());

    const QStringList handed_over = {QStringLiteral("bootstrap system ") + plist(),
                                     QStringLiteral("enable system/") + ALT_LABEL};
    // The stop calls come first; bootstrap and enable follow only after the port answered.
    EXPECT_EQ(launchctl_calls(), stop_calls() + handed_over);
    EXPECT_EQ(read_file(plist()), build_alt_plist(port));
    EXPECT_EQ(read_file(state()), state_file_text(port));
    // This is rw-r--r--; Qt reports the owner bits a second time as User bits when the current
    // user owns the file.
    const auto mode_644 = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                          QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    EXPECT_EQ(QFile::permissions(plist()), mode_644);
    EXPECT_EQ(QFile::permissions(state()), mode_644);
    EXPECT_EQ(world.log(QStringLiteral("chown")),
              (QStringList{QStringLiteral("root:wheel ") + plist(),
                           QStringLiteral("root:wheel ") + state()}));
    // There is one pause after ending the old servers and one after starting the new one.
    EXPECT_EQ(world.log(QStringLiteral("sleep")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(world.log(QStringLiteral("sshd")), QStringList{QStringLiteral("-p %1").arg(port)});
    EXPECT_EQ(world.log(QStringLiteral("nc")),
              QStringList{QStringLiteral("-z -G 2 127.0.0.1 %1").arg(port)});

    EXPECT_TRUE(wait_until([&] { return !process_alive(pid_of(QStringLiteral("old"))); }));
    // The new server keeps running after the script, on the port.
    const QList<qint64> pids = world.recorded_pids();
    ASSERT_FALSE(pids.isEmpty());
    EXPECT_TRUE(process_alive(pids.last()));
}

TEST_F(ApplyScriptRun, ClosedPortGivesTheMarkerTheLogAndStatusThree) {
    const int port = free_tcp_port();
    // Both passes share one world: the first leaves an error log in place and the second removes
    // it.
    for (const bool with_log : {true, false}) {
        if (with_log) {
            write_file(world.in_root(ALT_ERR_LOG), "sshd: no hostkeys available -- exiting.\n");
        } else {
            QFile::remove(world.in_root(ALT_ERR_LOG));
        }
        // The launchctl log is cleared so that each pass counts only its own calls.
        QFile::remove(world.log_dir() + QStringLiteral("/launchctl.log"));
        const ShellRun r =
            run(port, {}, with(QStringLiteral("QV_FAKE_SSHD"), QStringLiteral("silent")));
        EXPECT_EQ(r.status, 3);
        const QString marker = QStringLiteral("listener_not_open:%1\n").arg(port);
        // The marker comes first on stderr, then the error log verbatim; with no log, the cat
        // failure is silenced and only the marker remains.
        EXPECT_EQ(r.err, with_log
                             ? marker + QStringLiteral("sshd: no hostkeys available -- exiting.\n")
                             : marker);
        // Both files stay installed, and the job stays disabled.
        EXPECT_EQ(read_file(state()), state_file_text(port));
        EXPECT_EQ(read_file(plist()), build_alt_plist(port));
        // Only the stop calls appear, because the script exits with 3 before bootstrap and enable.
        EXPECT_EQ(launchctl_calls(), stop_calls());
    }
}

TEST_F(ApplyScriptRun, FailingServerStopsTheScriptWithItsOwnStatus) {
    // With "fail", the server exits with 255 and set -e ends the script with that same status.
    // This happens before the probe, so there is no marker and no nc call.
    const ShellRun r = run(2222, {}, with(QStringLiteral("QV_FAKE_SSHD"), QStringLiteral("fail")));
    EXPECT_EQ(r.status, 255);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Bad port '2222'")));
    EXPECT_FALSE(r.err.contains(QStringLiteral("listener_not_open")));
    EXPECT_TRUE(world.log(QStringLiteral("nc")).isEmpty());
    EXPECT_EQ(launchctl_calls(), stop_calls());
}

// The script is built by hand here because run() would create the sources; in this test they sit
// in a folder that does not exist.
TEST_F(ApplyScriptRun, MissingSourceStopsAtTheCopyAfterTheOldServerIsGone) {
    const QString prelude = start_process(QStringLiteral("old"), QStringLiteral("/usr/sbin/sshd"),
                                          QStringLiteral("-p 0"));
    const QString script = world.path(QStringLiteral("apply.sh"));
    write_file(script, build_apply_script(2222, world.path(QStringLiteral("gone/alt.plist")),
                                          world.path(QStringLiteral("gone/port.txt")))
                           .toUtf8());
    const ShellRun r = world.bash(QStringLiteral("export QV_FAKE_SCOPE_PID=$$; ") + prelude +
                                  QStringLiteral("/bin/bash '%1/run_mapped.sh' '%2' '%3'")
                                      .arg(fakes_dir(), world.root(), script));
    // cp fails with status 1 and set -e stops there. The old server is already gone because ending
    // servers comes before the copies, and the plist stays deleted by the earlier rm.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("alt.plist"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(plist()));
    EXPECT_TRUE(wait_until([&] { return !process_alive(pid_of(QStringLiteral("old"))); }));
    EXPECT_TRUE(world.log(QStringLiteral("sshd")).isEmpty());
}

TEST_F(ApplyScriptRun, TemporaryPathsWithShellCharactersAreReadBackExactly) {
    // One folder name holds blanks, double quotes, $(...), backticks, a variable, a backslash, a
    // single quote and a semicolon.
    const QString nasty = QStringLiteral("a b \"$(touch PWNED)\" `touch PWNED2` $HOME \\ ' ;x");
    const ShellRun r =
        run(2222, {}, with(QStringLiteral("QV_FAKE_SSHD"), QStringLiteral("silent")), nasty);
    EXPECT_EQ(r.status, 3) << r.err.toStdString(); // the copies worked; only the port stays closed
    EXPECT_EQ(read_file(plist()), build_alt_plist(2222));
    EXPECT_EQ(read_file(state()), state_file_text(2222));
    // These are the folders a stray substitution could have touched: the world, the odd folder
    // itself, the mapped root and the working directory.
    for (const QString& where :
         {world.path(QString()), world.path(nasty), world.root(), QDir::currentPath()}) {
        EXPECT_FALSE(QFileInfo::exists(where + QStringLiteral("/PWNED")));
        EXPECT_FALSE(QFileInfo::exists(where + QStringLiteral("/PWNED2")));
    }
}
