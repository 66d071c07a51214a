#pragma once
// The one look of the program: Fusion with a dark palette and blue accents, the same
// whatever the system's light or dark setting.

class QApplication;
class QLabel;
class QPushButton;
class QString;

namespace quorvane {

void apply_dark_blue_theme(QApplication& app);

// A label's text colour, one of those in ui/colours.h.
void set_text_colour(QLabel* label, const QString& colour);

// Grey instead of the theme's blue, for buttons beside the main action.
void style_as_secondary(QPushButton* button);

// Paints pending updates of every window now, without handling user input, so that a
// message set just before a blocking call is on screen while it runs.
void flush_pending_paints();

} // namespace quorvane
