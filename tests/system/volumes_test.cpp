/*
 * list_transfer_volumes returns full paths of the folders under a root that count as transfer
 * disks, in caseless order. The fixture builds that root inside a FakeWorld. names() checks that
 * every path starts with the root, then strips that prefix, so the tests compare bare names.
 */
#include "support/fake_env.h"
#include "system/volumes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

class Volumes : public ::testing::Test {
protected:
    QString root() const { return world.path(QStringLiteral("Volumes")); }
    void folder(const QString& name) const { ASSERT_TRUE(QDir().mkpath(root() + u'/' + name)); }
    QStringList names() const {
        QStringList out;
        for (const QString& path : list_transfer_volumes(root())) {
            EXPECT_TRUE(path.startsWith(root() + u'/'));
            out << path.mid(root().size() + 1);
        }
        return out;
    }
    FakeWorld world;
};

} // namespace

// A missing root, a root that is a regular file, and an empty root all give an empty list.
TEST_F(Volumes, MissingOrEmptyFolderGivesNothing) {
    EXPECT_EQ(names(), QStringList());
    write_file(root(), "a file, not a folder");
    EXPECT_EQ(names(), QStringList());
    QFile::remove(root());
    QDir().mkpath(root());
    EXPECT_EQ(names(), QStringList());
}

// Symlinks are dropped even when they point at a real folder, as are broken links, regular files,
// dot names and system names. The lower-case "macintosh hd" survives because the name filter
// matches case exactly, and "Data 2" survives because only "Data" itself is excluded.
TEST_F(Volumes, SortsCaselessAndKeepsOnlyRealVisibleVolumes) {
    for (const char* name :
         {"b", "A", "C", "Data", "Data 2", "macintosh hd", "Macintosh HD - Data", "VM",
          ".Spotlight-V100", ".hidden card", "Preboot", "cryptex1", "Zeta", "\xC3\x89lan"}) {
        folder(QString::fromUtf8(name));
    }
    write_file(root() + QStringLiteral("/notes.txt"), "a regular file");
    // Goes up out of the root, so the links point at a folder that is not itself a volume.
    folder(QStringLiteral("../elsewhere"));
    ASSERT_TRUE(QFile::link(world.path(QStringLiteral("elsewhere")),
                            root() + QStringLiteral("/Linked Disk")));
    ASSERT_TRUE(QFile::link(world.path(QStringLiteral("elsewhere")),
                            root() + QStringLiteral("/Macintosh HD")));
    ASSERT_TRUE(
        QFile::link(world.path(QStringLiteral("nowhere")), root() + QStringLiteral("/Broken")));

    // É (U+00C9) lower-cases to é (U+00E9), after every ASCII letter.
    EXPECT_EQ(names(), (QStringList{"A", "b", "C", "Data 2", "macintosh hd", "Zeta",
                                    QString::fromUtf8("\xC3\x89lan")}));
}

// Names equal without case keep the order of the unsorted directory listing, so the caseless sort
// is stable.
TEST_F(Volumes, NamesDifferingOnlyInCaseKeepTheListingOrder) {
    folder(QStringLiteral("card"));
    folder(QStringLiteral("CARD"));
    const QStringList listed =
        QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    EXPECT_EQ(names(), listed);
}

TEST_F(Volumes, UnreadableFolderGivesNothing) {
    // The check is skipped as root, because removing the read bit does not stop root from listing
    // the folder.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    folder(QStringLiteral("CARD"));
    // Without read permission the root cannot be listed, and the result is an empty list rather
    // than an error.
    QFile::setPermissions(root(), QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(names(), QStringList());
    // Read permission is put back on the root at the end of the test.
    QFile::setPermissions(root(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
