#pragma once
// Result of every user-facing operation; the message is shown to the user unchanged.

#include <QString>

namespace quorvane {

struct Outcome {
    bool ok = false;
    QString message;
};

} // namespace quorvane
