#include "ui/platform_window.h"

namespace quorvane {

// Elsewhere Qt's own palette is all there is, and a flush by Qt reaches the screen.
void use_dark_system_appearance() {}
void flush_to_window_server() {}

} // namespace quorvane
