/*
 * Tests read_current_port, which takes a state-file path and a property-list path inside a
 * FakeWorld. The cases show its order: a state file holding one valid port decides first. Failing
 * that, the port after -p in the property list decides, in either XML or binary form; otherwise
 * DEFAULT_PORT is returned. Unreadable, non-regular or damaged inputs are passed over rather than
 * reported. state_file_text is checked as the exact text the state file is written with.
 */
#include "core/alt_plist.h"
#include "core/current_port.h"
#include "support/fake_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace quorvane;
using quorvane::test::FakeWorld;
using quorvane::test::read_file;
using quorvane::test::write_file;

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(QV_FIXTURES_DIR "/") + name;
}

class CurrentPort : public ::testing::Test {
protected:
    // Both paths start out absent, and each test writes only what it needs.
    QString state() const { return world.path(QStringLiteral("ssh_alt_port")); }
    QString plist() const { return world.path(QStringLiteral("job.plist")); }
    int read() const { return read_current_port(state(), plist()); }

    FakeWorld world;
};

} // namespace

TEST_F(CurrentPort, IsTheDefaultWhenNothingIsInstalled) {
    EXPECT_EQ(read(), DEFAULT_PORT);
}

TEST_F(CurrentPort, StateFileTextIsDigitsAndOneLineFeed) {
    EXPECT_EQ(state_file_text(2222), QByteArray("2222\n"));
    EXPECT_EQ(state_file_text(1), QByteArray("1\n"));
}

TEST_F(CurrentPort, StateFileDecidesWhenItHoldsAValidPort) {
    struct Case {
        QByteArray bytes;
        int expected;
    };
    // The property list names 4444, so a state file that is ignored shows as 4444.
    const Case cases[] = {
        {"2222\n", 2222},
        {"  2222 \t\n\n\n", 2222},
        {"\n\n2222", 2222},
        {"+2222\n", 2222},
        {"2_222\n", 2222},
        {"1\n", 1},
        {"65535", 65535},
        {"", 4444},
        {"0\n", 4444},
        {"65536\n", 4444},
        {"-2222\n", 4444},
        {"ssh\n", 4444},
        {"2222\n3333\n", 4444},
        {"22\xff"
         "22\n",
         4444},                 // not UTF-8
        {"2222\xe2\x82", 4444}, // cut inside a character
        {"\xef\xbb\xbf"
         "2222\n",
         4444}, // byte-order mark
        {QByteArray("2222\0\n", 6), 4444},
    };
    // The property list is written once, and each case overwrites only the state file.
    write_file(plist(), build_alt_plist(4444));
    // Blanks around the number, extra line feeds, a leading + and an underscore between digits are
    // all accepted. An empty file, 0, 65536, a minus sign, a word, two numbers, broken or cut
    // UTF-8, a byte-order mark and a NUL byte each make the state file count as absent.
    for (const Case& c : cases) {
        write_file(state(), c.bytes);
        EXPECT_EQ(read(), c.expected)
            << "state file: " << c.bytes.toPercentEncoding().toStdString();
    }
}

TEST_F(CurrentPort, StateFileWinsOverADifferentPropertyList) {
    write_file(state(), "3333\n");
    write_file(plist(), build_alt_plist(2222));
    EXPECT_EQ(read(), 3333);
}

TEST_F(CurrentPort, StateFileThatIsNoRegularFileIsPassedOver) {
    write_file(plist(), build_alt_plist(2222));
    // A folder at the state path is not a regular file, so the property list decides.
    ASSERT_TRUE(QDir().mkpath(state()));
    EXPECT_EQ(read(), 2222);

    ASSERT_TRUE(QDir(state()).removeRecursively());
    // A link that points nowhere counts the same as no file at all.
    ASSERT_TRUE(QFile::link(world.path(QStringLiteral("nowhere")), state()));
    EXPECT_EQ(read(), 2222);
}

TEST_F(CurrentPort, StateFileBehindALinkIsFollowed) {
    write_file(world.path(QStringLiteral("real_state")), "5555\n");
    ASSERT_TRUE(QFile::link(world.path(QStringLiteral("real_state")), state()));
    EXPECT_EQ(read(), 5555);
}

TEST_F(CurrentPort, UnreadableStateFileIsPassedOver) {
    // Root reads files whatever their permission bits, so the test cannot make reading fail there.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    write_file(state(), "3333\n");
    write_file(plist(), build_alt_plist(2222));
    // The file is write-only, so opening it for reading fails and the property list decides.
    QFile::setPermissions(state(), QFileDevice::WriteOwner);
    EXPECT_EQ(read(), 2222);
}

// Property-list fixtures made by Python's plistlib, each in the XML and the binary form.
TEST_F(CurrentPort, PropertyListDecidesWithoutAStateFile) {
    struct Case {
        const char* name;
        int expected;
    };
    const Case cases[] = {
        {"job_2222", 2222},
        {"out_of_range_then_port", 2222},
        {"int_out_of_range_then_port", 3333},
        {"word_then_port", DEFAULT_PORT},
        {"integer_port", 2222},
        {"bool_after_marker", DEFAULT_PORT},
        {"real_after_marker", DEFAULT_PORT},
        {"marker_last", DEFAULT_PORT},
        {"marker_joined", DEFAULT_PORT},
        {"marker_with_blank", DEFAULT_PORT},
        {"marker_upper_case", DEFAULT_PORT},
        {"string_with_space_and_sign", 2222},
        {"arguments_missing", DEFAULT_PORT},
        {"arguments_string", DEFAULT_PORT},
        {"arguments_empty", DEFAULT_PORT},
        {"top_level_array", DEFAULT_PORT},
    };
    for (const Case& c : cases) {
        // Every fixture exists in both forms and must give the same port in each.
        for (const char* form : {".xml.plist", ".bin.plist"}) {
            const QString name = QString::fromLatin1(c.name) + QLatin1String(form);
            const QByteArray bytes = read_file(fixture(name));
            ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
            write_file(plist(), bytes);
            EXPECT_EQ(read(), c.expected) << name.toStdString();
        }
    }
}

TEST_F(CurrentPort, DamagedPropertyListGivesTheDefault) {
    const QByteArray job = read_file(fixture(QStringLiteral("job_2222.bin.plist")));
    const QByteArray xml = build_alt_plist(2222);
    // The inputs are an empty file, plain text, half of the XML, a binary job cut short, a binary
    // header followed by 0xff bytes, and the header alone; none may yield a port.
    const QByteArray cases[] = {
        "",
        "not a property list",
        xml.left(xml.size() / 2),
        job.left(job.size() - 20),
        QByteArray("bplist00") + QByteArray(40, '\xff'),
        job.left(8),
    };
    for (const QByteArray& bytes : cases) {
        write_file(plist(), bytes);
        // Percent-encoding keeps the binary cases readable in the failure message.
        EXPECT_EQ(read(), DEFAULT_PORT) << bytes.toPercentEncoding().toStdString();
    }
}

TEST_F(CurrentPort, PropertyListThatIsAFolderGivesTheDefault) {
    // A folder at the plist path cannot be read as a file, so the default results.
    ASSERT_TRUE(QDir().mkpath(plist()));
    EXPECT_EQ(read(), DEFAULT_PORT);
}
