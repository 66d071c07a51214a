#pragma once
// A world for the apply operation: the fakes first on PATH, the mapped root for the
// script, and TMPDIR inside the test's own folder.

#include "support/fake_env.h"
#include "support/scoped_env.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quorvane::test {

class ApplyWorld : public ::testing::Test {
protected:
    void SetUp() override {
        env.prepend_path(fakes_dir());
        env.set("QV_FAKE_LOG", world.log_dir());
        env.set("QV_FAKE_ROOT", world.root());
        env.set("QV_FAKE_LISTENER", QStringLiteral(QV_FAKE_LISTENER));
        use_tmpdir(world.path(QStringLiteral("tmp")));
        write_file(sshd(), "stand-in for the server program");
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

    QString sshd() const { return world.path(QStringLiteral("sshd")); }

    FakeWorld world;
    ScopedEnv env;
    QString tmpdir;
};

} // namespace quorvane::test
