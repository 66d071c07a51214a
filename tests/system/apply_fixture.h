#pragma once
// A world for the apply operation, with a stand-in server program to pass its check.

#include "support/fake_tools_test.h"

namespace quorvane::test {

class ApplyWorld : public FakeToolsTest {
protected:
    void SetUp() override {
        FakeToolsTest::SetUp();
        write_file(sshd(), "stand-in for the server program");
    }

    QString sshd() const { return world.path(QStringLiteral("sshd")); }
};

} // namespace quorvane::test
