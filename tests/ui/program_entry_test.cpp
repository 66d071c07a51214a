/*
 * Runs the built program off macOS and checks it exits normally with code 1, one fixed line on
 * stderr and nothing on stdout.
 */
#include "support/qt_printers.h"

#include <QProcess>

#include <gtest/gtest.h>

TEST(ProgramEntry, RefusesToRunAnywhereButMacOS) {
#ifdef Q_OS_MACOS
    GTEST_SKIP() << "this is macOS";
#endif
    QProcess program;
    program.start(QStringLiteral(QV_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(program.readAllStandardError(), QByteArray("This tool only runs on macOS.\n"));
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray());
}
