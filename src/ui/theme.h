#pragma once
// The one look of the program: Fusion with a dark palette and blue accents, the same
// whatever the system's light or dark setting.

class QApplication;

namespace quorvane {

void apply_dark_blue_theme(QApplication& app);

// Paints pending updates of every window now, without handling user input, so that a
// message set just before a blocking call is on screen while it runs.
void flush_pending_paints();

} // namespace quorvane
