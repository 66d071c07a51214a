#pragma once
// Base of the tests that run the program's real operations: the fake macOS tools first
// on PATH, their log and mapped root in the test's own folder, and TMPDIR there too.

#include "support/fake_env.h"
#include "support/scoped_env.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quorvane::test {

class FakeToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.prepend_path(fakes_dir());
        env.set("QV_FAKE_LOG", world.log_dir());
        env.set("QV_FAKE_ROOT", world.root());
        env.set("QV_FAKE_LISTENER", QStringLiteral(QV_FAKE_LISTENER));
        use_tmpdir(world.path(QStringLiteral("tmp")));
    }

    void use_tmpdir(const QString& folder) {
        QDir().mkpath(folder);
        tmpdir = folder;
        env.set("TMPDIR", folder);
    }

    // Entries left in the temporary location.
    QStringList leftovers() const {
        return QDir(tmpdir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    FakeWorld world;
    ScopedEnv env;
    QString tmpdir;
};

} // namespace quorvane::test
