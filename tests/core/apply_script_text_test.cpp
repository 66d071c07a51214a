/*
 * Checks the text of build_apply_script line by line against expected scripts assembled from
 * shared pieces. Both scripts open with the same head and stop sequence. Removal then deletes the
 * state file and ends every sshd started with -p. Install first sets the source paths, the port
 * and the support folder, then ends servers, copies both files and fixes their owner and mode,
 * starts sshd on the port and probes it. Only after the probe succeeds does it hand the job to
 * launchd.
 */
#include "core/apply_script.h"
#include "core/settings.h"
#include "support/qt_printers.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace quorvane;

namespace {

// Each launchctl call discards its output and ignores failure, so stopping works whether or not
// the job is loaded; the final rm has -f, so it succeeds when the plist is absent.
const QStringList stop_and_end = {
    R"(/bin/launchctl bootout system/$LABEL >/dev/null 2>&1 || true)",
    R"(/bin/launchctl disable system/$LABEL >/dev/null 2>&1 || true)",
    R"(/bin/launchctl unload -w "$PLIST" >/dev/null 2>&1 || true)",
    R"(/bin/rm -f "$PLIST")",
};
// awk prints the pid of each ps line that contains both /usr/sbin/sshd and -p; kill failures, such
// as a process already gone, are ignored.
const QString end_servers =
    R"(/bin/ps ax -o pid= -o command= | /usr/bin/awk '/\/usr\/sbin\/sshd/ && /-p/ {print $1}' | while read -r pid; do /bin/kill "$pid" >/dev/null 2>&1 || true; done)";

const QStringList head = {
    "#!/bin/bash",
    "set -euo pipefail",
    R"(LABEL="com.quorvane.sshd-altport")",
    R"(PLIST="/Library/LaunchDaemons/com.quorvane.sshd-altport.plist")",
    R"(STATE="/Library/Application Support/Quorvane/ssh_alt_port")",
};

// 5 head lines, 4 stop lines, the state removal and the server ending make 11.
QStringList removal_lines() {
    return head + stop_and_end + QStringList{R"(/bin/rm -f "$STATE")", end_servers};
}

// 5 head lines, 5 setup lines, 4 stop lines and 17 lines from the server ending to the final
// enable make 31.
QStringList install_lines(const QString& plist_line, const QString& state_line, int port) {
    return head +
           QStringList{plist_line, state_line, QStringLiteral("PORT=\"%1\"").arg(port),
                       R"~(SUPPORT_DIR="$(/usr/bin/dirname "$STATE")")~",
                       R"(/bin/mkdir -p "$SUPPORT_DIR")"} +
           stop_and_end +
           QStringList{
               end_servers,
               "/bin/sleep 1",
               R"(/bin/cp "$SRC_PLIST" "$PLIST")",
               R"(/usr/sbin/chown root:wheel "$PLIST")",
               R"(/bin/chmod 644 "$PLIST")",
               R"(/bin/cp "$SRC_STATE" "$STATE")",
               R"(/usr/sbin/chown root:wheel "$STATE")",
               R"(/bin/chmod 644 "$STATE")",
               R"("/usr/sbin/sshd" -p "$PORT")",
               "/bin/sleep 1",
               R"(if ! /usr/bin/nc -z -G 2 127.0.0.1 "$PORT"; then)",
               R"(  echo "listener_not_open:${PORT}" >&2)",
               R"(  /bin/cat /var/log/quorvane-sshd-altport.err >&2 2>/dev/null || true)",
               "  exit 3",
               "fi",
               R"(/bin/launchctl bootstrap system "$PLIST" >/dev/null 2>&1 || true)",
               R"(/bin/launchctl enable system/$LABEL >/dev/null 2>&1 || true)",
           };
}

// chopped(1) drops the single final line feed, so a script without one, or with a blank line at
// the end, fails either the check or the count.
void expect_lines(const QString& script, const QStringList& expected) {
    ASSERT_TRUE(script.endsWith(u'\n'));
    ASSERT_FALSE(script.contains(u'\r'));
    const QStringList lines = script.chopped(1).split(u'\n');
    ASSERT_EQ(lines.size(), expected.size()) << script.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    }
}

} // namespace

TEST(ApplyScriptText, RemovalIsElevenLinesWhateverThePaths) {
    // Removal ignores the paths, so an empty path and one full of shell characters give the same
    // text.
    for (const QString& path : {QString(), QStringLiteral("/tmp/a b/$(x)\"")}) {
        const QString script = build_apply_script(DEFAULT_PORT, path, path);
        expect_lines(script, removal_lines());
        EXPECT_EQ(removal_lines().size(), 11);
    }
}

TEST(ApplyScriptText, InstallIsThirtyOneLinesWithPathsAsGiven) {
    const QString script =
        build_apply_script(2222, QStringLiteral("/var/folders/x/T/quorvane-ssh-port-a1/alt.plist"),
                           QStringLiteral("/var/folders/x/T/quorvane-ssh-port-a1/port.txt"));
    const QStringList expected =
        install_lines(R"(SRC_PLIST="/var/folders/x/T/quorvane-ssh-port-a1/alt.plist")",
                      R"(SRC_STATE="/var/folders/x/T/quorvane-ssh-port-a1/port.txt")", 2222);
    EXPECT_EQ(expected.size(), 31);
    expect_lines(script, expected);
    EXPECT_TRUE(script.endsWith(
        QStringLiteral("/bin/launchctl enable system/$LABEL >/dev/null 2>&1 || true\n")));
}

TEST(ApplyScriptText, PortIsPlainDecimalAtBothEnds) {
    for (const int port : {1, 65535}) {
        const QStringList lines = build_apply_script(port, "/a", "/b").split(u'\n');
        // Index 7 is the eighth line: five head lines, then SRC_PLIST, SRC_STATE and PORT.
        EXPECT_EQ(lines[7], QStringLiteral("PORT=\"%1\"").arg(port));
    }
}

TEST(ApplyScriptText, PathsWithShellCharactersAreEscapedInsideTheQuotes) {
    // Blanks alone need nothing inside double quotes; \ $ ` and " are escaped.
    const QString script =
        build_apply_script(2222, QStringLiteral("/tmp/my dir/alt.plist"),
                           QStringLiteral("/tmp/$(touch PWNED)`id`\\\"/port.txt"));
    const QStringList lines = script.split(u'\n');
    EXPECT_EQ(lines[5], QStringLiteral(R"(SRC_PLIST="/tmp/my dir/alt.plist")"));
    EXPECT_EQ(lines[6], QStringLiteral(R"(SRC_STATE="/tmp/\$(touch PWNED)\`id\`\\\"/port.txt")"));
}
