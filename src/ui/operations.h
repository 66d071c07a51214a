#pragma once
// What the windows ask of the rest of the program, as one replaceable set: the real
// operations by default, stand-ins in tests.

#include "core/outcome.h"

#include <QtGlobal>

#include <functional>

namespace quorvane {

struct UiOperations {
    std::function<int()> read_current_port;
    std::function<Outcome(int)> apply_port;
    std::function<Outcome()> open_fda_settings;
    std::function<Outcome(qint64)> verify_volume_access;
};

UiOperations default_ui_operations();

} // namespace quorvane
