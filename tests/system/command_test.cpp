/*
 * Tests run_command by running /bin/sh scripts. The checks cover the exit status, with a signal
 * shown as its negative number, and both outputs decoded from UTF-8 with line endings turned into
 * \n. They also cover megabytes of output, PATH lookup of a bare name, and the errors thrown for a
 * program that cannot start or runs past its limit. A last check shows that a given environment
 * replaces the parent's rather than adding to it.
 */
#include "support/fake_env.h"
#include "support/scoped_env.h"
#include "system/command.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Runs `script` under /bin/sh -c, with the test process's own environment and an optional time
// limit.
CommandResult sh(const QString& script, std::optional<double> timeout = std::nullopt) {
    return run_command({QStringLiteral("/bin/sh"), QStringLiteral("-c"), script}, timeout);
}

} // namespace

TEST(RunCommand, CapturesBothOutputsAndTheStatus) {
    struct Case {
        const char* script;
        int status;
        QString out;
        QString err;
    };
    // \r\n and a lone \r both become \n. The bytes \377 and \376 each become U+FFFD. A leading
    // UTF-8 byte order mark is kept as U+FEFF. kill -9 of the shell gives status -9.
    const Case cases[] = {
        {"printf 'out'; printf 'err' >&2; exit 3", 3, "out", "err"},
        {"printf 'a\\r\\nb\\rc\\n'", 0, "a\nb\nc\n", ""},
        {"printf 'caf\\303\\251 \\377\\376 x'", 0,
         QString::fromUtf8("café \xEF\xBF\xBD\xEF\xBF\xBD x"), ""},
        {"printf '\\357\\273\\277bom'", 0, QString(QChar(0xFEFF)) + "bom", ""},
        {"kill -9 $$", -9, "", ""},
    };
    for (const Case& c : cases) {
        const CommandResult r = sh(QString::fromUtf8(c.script));
        EXPECT_EQ(r.exit_status, c.status) << c.script;
        EXPECT_EQ(r.out, c.out) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

// Output cut partway through a character still decodes: the intact text, then one or more U+FFFD.
TEST(RunCommand, TruncatedCharacterAtTheEndBecomesReplacementCharacters) {
    const CommandResult r = sh(QStringLiteral("printf 'cut \\342\\202'"));
    ASSERT_GT(r.out.size(), 4);
    EXPECT_EQ(r.out.left(4), QStringLiteral("cut "));
    EXPECT_EQ(r.out.mid(4), QString(r.out.size() - 4, QChar(0xFFFD)));
}

// Four million bytes go to stdout and three million to stderr. Every byte arrives and the status
// is 0.
TEST(RunCommand, TakesMegabytesOfOutputFromBothStreams) {
    const CommandResult r = sh(QStringLiteral(
        "head -c 4000000 /dev/zero | tr '\\0' a; head -c 3000000 /dev/zero | tr '\\0' b >&2"));
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.out.size(), 4000000);
    EXPECT_EQ(r.err.size(), 3000000);
    EXPECT_EQ(r.out.count(u'a'), 4000000);
}

TEST(RunCommand, LooksUpABareNameOnThePath) {
    FakeWorld world;
    const QString tool = world.path(QStringLiteral("bin/qv-hello"));
    write_file(tool, "#!/bin/sh\necho \"hello $*\"\n");
    // Read and execute for the owner alone are enough for the PATH lookup to run the script.
    QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ScopedEnv env;
    env.prepend_path(world.path(QStringLiteral("bin")));
    const CommandResult r = run_command({QStringLiteral("qv-hello"), QStringLiteral("a b")});
    EXPECT_EQ(r.out, QStringLiteral("hello a b\n"));
}

// The message is the program name, a colon and the system's error text. A file that is not
// executable, a missing path and an empty argument list also throw.
TEST(RunCommand, ProgramThatCannotStartThrowsTheSystemsText) {
    FakeWorld world;
    const QString not_executable = world.path(QStringLiteral("plain.txt"));
    write_file(not_executable, "#!/bin/sh\n");
    try {
        run_command({QStringLiteral("qv-no-such-program-anywhere")});
        FAIL() << "no exception";
    } catch (const CommandStartError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("qv-no-such-program-anywhere: No such file or directory"));
    }
    EXPECT_THROW(run_command({not_executable}), CommandStartError);
    EXPECT_THROW(run_command({world.path(QStringLiteral("missing"))}), CommandStartError);
    EXPECT_THROW(run_command({}), CommandStartError);
}

// The child given `child` sees no parent-only variable. Without an environment argument, the child
// inherits it.
TEST(RunCommand, GivenEnvironmentIsTheWholeEnvironment) {
    ScopedEnv env;
    env.set("QV_ONLY_IN_PARENT", QStringLiteral("parent"));
    QProcessEnvironment child;
    child.insert(QStringLiteral("QV_ONLY_IN_CHILD"), QStringLiteral("child"));
    const CommandResult r =
        run_command({QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                     QStringLiteral("echo \"[$QV_ONLY_IN_PARENT][$QV_ONLY_IN_CHILD]\"")},
                    std::nullopt, child);
    EXPECT_EQ(r.out, QStringLiteral("[][child]\n"));
    EXPECT_EQ(sh(QStringLiteral("echo \"[$QV_ONLY_IN_PARENT]\"")).out,
              QStringLiteral("[parent]\n"));
}

// The child closes both outputs at once, so closed output cannot mark its end. After the limit,
// the background sleep 60 it started must be ended too.
TEST(RunCommand, TimeOutEndsTheChildAndWhatItStarted) {
    FakeWorld world;
    const QString pidfile = world.path(QStringLiteral("grandchild.pid"));
    // The child closes its output at once and keeps running, with a grandchild.
    const QString script =
        QStringLiteral("exec >&- 2>&-; sleep 60 & echo $! > '%1'; wait").arg(pidfile);
    EXPECT_THROW(sh(script, 2.0), CommandTimeout);
    const qint64 grandchild = read_file(pidfile).trimmed().toLongLong();
    ASSERT_GT(grandchild, 0);
    // wait_until allows up to 5 seconds for the grandchild to disappear.
    EXPECT_TRUE(wait_until([&] { return !process_alive(grandchild); }));
}

TEST(RunCommand, FinishesWellWithinTheTimeLimit) {
    const CommandResult r = sh(QStringLiteral("echo done"), 10.0);
    EXPECT_EQ(r.out, QStringLiteral("done\n"));
}
