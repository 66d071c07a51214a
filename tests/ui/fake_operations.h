#pragma once
// Stand-in operations for the windows: they record every call and answer what the
// test set, and can look at the window while an operation "runs".

#include "ui/operations.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quorvane::test {

struct FakeOperations {
    int current_port = 22;
    Outcome apply_result{true, QStringLiteral("applied")};
    Outcome fda_result{true, QStringLiteral("Full Disk Access settings opened.")};
    Outcome verify_result{true, QStringLiteral("verified")};
    bool apply_throws = false;
    int port_after_apply = -1; // what read_current_port answers after an apply; -1 keeps it

    std::function<void()> during_apply;
    std::function<void()> during_verify;
    std::function<void()> during_fda;

    QList<int> applied;
    QList<qint64> verified;
    QStringList calls; // "apply", "fda", "verify" in order

    UiOperations ops() {
        return {
            [this] { return current_port; },
            [this](int port) {
                calls << QStringLiteral("apply");
                applied << port;
                if (during_apply) {
                    during_apply();
                }
                if (apply_throws) {
                    throw std::runtime_error("osascript: No such file or directory");
                }
                if (port_after_apply >= 0) {
                    current_port = port_after_apply;
                }
                return apply_result;
            },
            [this] {
                calls << QStringLiteral("fda");
                if (during_fda) {
                    during_fda();
                }
                return fda_result;
            },
            [this](qint64 port) {
                calls << QStringLiteral("verify");
                verified << port;
                if (during_verify) {
                    during_verify();
                }
                return verify_result;
            },
        };
    }
};

} // namespace quorvane::test
