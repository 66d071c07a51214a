#include "ui/platform_window.h"

#import <AppKit/AppKit.h>
#import <QuartzCore/QuartzCore.h>

namespace quorvane {

void use_dark_system_appearance() {
    NSApplication* app = [NSApplication sharedApplication];
    app.appearance = [NSAppearance appearanceNamed:NSAppearanceNameDarkAqua];
}

void flush_to_window_server() {
    // Commit pending Core Animation layer changes without spinning the run loop, which
    // would also deliver the user's input.
    [CATransaction flush];
}

} // namespace quorvane
