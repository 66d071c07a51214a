/*
 * Checks apply_port_with_admin against the fake osascript and nc, steered by QV_FAKE_* variables.
 * The tests cover the exact message for each osascript result and the files written into a private
 * temporary folder. They also cover how that folder's path is quoted in the AppleScript command,
 * and the errors thrown when the folder cannot be made or the tool cannot start. Most tests also
 * check that nothing is left in the temporary location.
 */
#include "core/alt_plist.h"
#include "core/apply_script.h"
#include "core/settings.h"
#include "system/apply.h"
#include "system/apply_fixture.h"
#include "system/command.h"
#include "system/platform_error.h"

#include <QFileInfo>

#include <unistd.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

using Apply = ApplyWorld;

const QString SUCCESS_2222 = QStringLiteral(
    "SSH now also listens on 2222 (sshd -p). Remote Login (22) stays enabled. Complete Full Disk "
    "Access steps in the guide window.");
const QString REMOVED =
    QStringLiteral("Custom SSH port removed. Only Remote Login port 22 remains.");

} // namespace

TEST_F(Apply, EveryOutcomeInItsExactWords) {
    struct Case {
        const char* what;
        int port;
        std::vector<std::pair<const char*, QString>> fakes;
        bool ok;
        QString message;
    };
    // A -128 cancel in stderr beats every other text. A listener_not_open marker gives the sshd
    // message with the trimmed stderr as detail. Otherwise the text after "Failed to apply Port
    // N:" is trimmed stderr if stderr is non-empty, else trimmed stdout, else "exit N". A signal
    // kill shows as exit -9. Blank but non-empty stderr, such as "\n\n", falls through to the exit
    // status rather than stdout. "%1 %2" stays literal. After success, a custom port still needs
    // nc to find it open, while port 22 succeeds whatever nc says.
    const Case cases[] = {
        {"cancelled",
         2222,
         {{"QV_FAKE_OSASCRIPT", "cancel"}},
         false,
         "Admin authorization canceled."},
        {"cancelled removal",
         22,
         {{"QV_FAKE_OSASCRIPT", "cancel"}},
         false,
         "Admin authorization canceled."},
        {"cancel number only",
         2222,
         {{"QV_FAKE_OSASCRIPT", "fail"}, {"QV_FAKE_OSASCRIPT_STDERR", "error (-128)"}},
         false,
         "Admin authorization canceled."},
        {"cancel wins over marker",
         2222,
         {{"QV_FAKE_OSASCRIPT", "fail"},
          {"QV_FAKE_OSASCRIPT_STDERR", "listener_not_open:2222 (-128)"}},
         false,
         "Admin authorization canceled."},
        {"listener did not open",
         2222,
         {{"QV_FAKE_OSASCRIPT", "fail"},
          {"QV_FAKE_OSASCRIPT_STDERR",
           "\n0:120: execution error: listener_not_open:2222\nsshd: no hostkeys (3)\n"}},
         false,
         "sshd did not open port 2222. Keep Remote Login enabled. Detail: 0:120: execution error: "
         "listener_not_open:2222\nsshd: no hostkeys (3)"},
        {"other failure",
         2222,
         {{"QV_FAKE_OSASCRIPT", "fail"}, {"QV_FAKE_OSASCRIPT_STDERR", "  boom %1 %2 \n"}},
         false,
         "Failed to apply Port 2222: boom %1 %2"},
        {"no output",
         2222,
         {{"QV_FAKE_OSASCRIPT", "fail"}},
         false,
         "Failed to apply Port 2222: exit 1"},
        {"status 7",
         2222,
         {{"QV_FAKE_OSASCRIPT", "fail"}, {"QV_FAKE_OSASCRIPT_STATUS", "7"}},
         false,
         "Failed to apply Port 2222: exit 7"},
        {"blank stderr hides stdout",
         2222,
         {{"QV_FAKE_OSASCRIPT", "fail"},
          {"QV_FAKE_OSASCRIPT_STDERR", "\n\n"},
          {"QV_FAKE_OSASCRIPT_STDOUT", "text"}},
         false,
         "Failed to apply Port 2222: exit 1"},
        {"stdout when stderr is empty",
         2222,
         {{"QV_FAKE_OSASCRIPT", "fail"}, {"QV_FAKE_OSASCRIPT_STDOUT", " out text \n"}},
         false,
         "Failed to apply Port 2222: out text"},
        {"killed by a signal",
         2222,
         {{"QV_FAKE_OSASCRIPT", "signal"}},
         false,
         "Failed to apply Port 2222: exit -9"},
        {"applied, port closed",
         2222,
         {{"QV_FAKE_OSASCRIPT", "ok"}, {"QV_FAKE_NC", "closed"}},
         false,
         "Apply reported success but 2222 is not open. Test: nc -vz 127.0.0.1 2222"},
        {"applied, port open",
         2222,
         {{"QV_FAKE_OSASCRIPT", "ok"}, {"QV_FAKE_NC", "open"}},
         true,
         SUCCESS_2222},
        {"removed", 22, {{"QV_FAKE_OSASCRIPT", "ok"}, {"QV_FAKE_NC", "closed"}}, true, REMOVED},
    };
    for (const Case& c : cases) {
        // The fakes for one case live only for one loop turn, so one case's settings never reach
        // the next.
        ScopedEnv fakes;
        for (const auto& [name, value] : c.fakes) {
            fakes.set(name, value);
        }
        // Removes the previous case's nc log, so the probe check below sees only this case.
        QFile::remove(world.log_dir() + QStringLiteral("/nc.log"));
        const Outcome outcome = apply_port_with_admin(c.port, sshd());
        EXPECT_EQ(outcome.ok, c.ok) << c.what;
        EXPECT_EQ(outcome.message, c.message) << c.what;
        EXPECT_EQ(leftovers(), QStringList()) << c.what;
        // The probe runs once, only after a successful custom port, with a 1-second limit.
        const bool probed = QString::fromLatin1(c.what).startsWith(QLatin1String("applied"));
        EXPECT_EQ(world.log(QStringLiteral("nc")),
                  probed ? QStringList{QStringLiteral("-z -G 1 127.0.0.1 2222")} : QStringList())
            << c.what;
    }
}

// The fake osascript records the folder it ran in and copies its contents to log/folder, so they
// can be checked after apply has removed the folder.
TEST_F(Apply, WritesTheScriptAndItsInputsIntoAPrivateFolder) {
    env.set("QV_FAKE_OSASCRIPT", QStringLiteral("ok"));
    env.set("QV_FAKE_NC", QStringLiteral("open"));
    ASSERT_TRUE(apply_port_with_admin(2222, sshd()).ok);

    const QString folder =
        QString::fromUtf8(read_file(world.log_dir() + QStringLiteral("/osascript.folder")))
            .trimmed();
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QLatin1String("quorvane-ssh-port-")));
    // The private folder sits directly inside TMPDIR, under the quorvane-ssh-port- prefix.
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(tmpdir).absoluteFilePath());
    // apply deletes its folder once osascript returns.
    EXPECT_FALSE(QFileInfo::exists(folder));

    const QString copy = world.log_dir() + QStringLiteral("/folder/");
    EXPECT_EQ(read_file(copy + QStringLiteral("alt.plist")), build_alt_plist(2222));
    EXPECT_EQ(read_file(copy + QStringLiteral("port.txt")), QByteArray("2222\n"));
    // The script must equal build_apply_script called with the real folder's file paths, so those
    // paths are baked into it.
    EXPECT_EQ(QString::fromUtf8(read_file(copy + QStringLiteral("apply.sh"))),
              build_apply_script(2222, folder + QStringLiteral("/alt.plist"),
                                 folder + QStringLiteral("/port.txt")));
    // Only the owner may read, write and run the script; the data files are the umask's.
    const auto owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                            QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(copy + QStringLiteral("apply.sh")), owner_only);
    EXPECT_EQ(
        (QFile::permissions(copy) & (QFileDevice::ReadOther | QFileDevice::ReadGroup)).toInt(), 0)
        << "the folder itself is private";
    // osascript ran exactly once, with a command that runs the script through bash with
    // administrator privileges.
    EXPECT_EQ(
        world.log(QStringLiteral("osascript")),
        QStringList{QStringLiteral(
                        "do shell script \"/bin/bash %1/apply.sh\" with administrator privileges")
                        .arg(folder)});
}

// A removal writes only apply.sh, skips the server program check, and never runs the nc probe.
TEST_F(Apply, RemovalWritesOnlyTheScriptAndNeedsNoServerProgram) {
    env.set("QV_FAKE_OSASCRIPT", QStringLiteral("ok"));
    const Outcome outcome =
        apply_port_with_admin(DEFAULT_PORT, world.path(QStringLiteral("no-sshd")));
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message, REMOVED);
    EXPECT_EQ(QDir(world.log_dir() + QStringLiteral("/folder")).entryList(QDir::Files),
              QStringList{"apply.sh"});
    EXPECT_TRUE(world.log(QStringLiteral("nc")).isEmpty());
}

// The server program check fails before any folder is made or osascript runs, and the message
// names the missing path.
TEST_F(Apply, MissingServerProgramStopsBeforeAnything) {
    const Outcome outcome = apply_port_with_admin(2222, world.path(QStringLiteral("no-sshd")));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, QStringLiteral("Missing ") + world.path(QStringLiteral("no-sshd")));
    EXPECT_TRUE(world.log(QStringLiteral("osascript")).isEmpty());
    EXPECT_EQ(leftovers(), QStringList());
}

// The folder name mixes a double quote, spaces, $(...), backticks, a backslash and single quotes.
TEST_F(Apply, UnsafeTemporaryPathIsQuotedForShellAndAppleScript) {
    use_tmpdir(world.path(QStringLiteral("t m\"p $(touch PWNED) `touch PWNED` \\ 'q'")));
    env.set("QV_FAKE_OSASCRIPT", QStringLiteral("ok"));
    env.set("QV_FAKE_NC", QStringLiteral("open"));
    ASSERT_TRUE(apply_port_with_admin(2222, sshd()).ok);
    const QString folder =
        QString::fromUtf8(read_file(world.log_dir() + QStringLiteral("/osascript.folder")))
            .trimmed();
    EXPECT_TRUE(folder.startsWith(tmpdir)) << folder.toStdString();
    // The shell inside `do shell script` gets the path as one single-quoted word.
    EXPECT_EQ(QString::fromUtf8(read_file(world.log_dir() + QStringLiteral("/osascript.command")))
                  .trimmed(),
              QStringLiteral("/bin/bash '") +
                  QString(folder).replace(u'\'', QStringLiteral("'\"'\"'")) +
                  QStringLiteral("/apply.sh'"));
    // Neither the world folder nor the working directory gains a PWNED file, so no substitution in
    // the path ran.
    EXPECT_FALSE(QFileInfo::exists(world.path(QStringLiteral("PWNED"))));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/PWNED")));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(Apply, AppleScriptCommandKeepsSafePathsAsTheyAre) {
    EXPECT_EQ(
        applescript_command(
            QStringLiteral("/var/folders/ab/x_y/T/quorvane-ssh-port-Q1w2E3/apply.sh")),
        QStringLiteral(
            "do shell script \"/bin/bash /var/folders/ab/x_y/T/quorvane-ssh-port-Q1w2E3/apply.sh\" "
            "with administrator privileges"));
    EXPECT_EQ(applescript_command(QStringLiteral("/tmp/a \"b\" \\c/apply.sh")),
              QStringLiteral("do shell script \"/bin/bash '/tmp/a \\\"b\\\" \\\\c/apply.sh'\" with "
                             "administrator privileges"));
}

// Both a missing folder and a plain file as TMPDIR make apply throw a PlatformError naming that
// TMPDIR, and osascript never runs.
TEST_F(Apply, PlatformFailuresPassAndLeaveNoFolder) {
    write_file(world.path(QStringLiteral("a-file")), "not a folder");
    for (const QString& bad :
         {world.path(QStringLiteral("no/such/folder")), world.path(QStringLiteral("a-file"))}) {
        env.set("TMPDIR", bad);
        try {
            apply_port_with_admin(2222, sshd());
            ADD_FAILURE() << "no exception for TMPDIR " << bad.toStdString();
        } catch (const PlatformError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("Cannot create a temporary folder in ") + bad));
        }
    }
    EXPECT_TRUE(world.log(QStringLiteral("osascript")).isEmpty());

    // With TMPDIR restored but an empty PATH, osascript cannot start. The CommandStartError passes
    // through, and the folder already made is still removed.
    env.set("TMPDIR", tmpdir);
    env.set("PATH", world.path(QStringLiteral("empty")));
    EXPECT_THROW(apply_port_with_admin(2222, sshd()), CommandStartError);
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(Apply, UnwritableTemporaryFolderIsAPlatformError) {
    // Permission bits do not stop root from creating the folder, so the test skips itself under
    // root.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes everywhere";
    }
    const QString locked = world.path(QStringLiteral("locked"));
    use_tmpdir(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(apply_port_with_admin(2222, sshd()), PlatformError);
    // Write permission is restored so the locked folder can be listed and removed with the world.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(leftovers(), QStringList());
}
