#pragma once
// The little the windows need from the platform beyond Qt; one implementation per
// system (platform_window_mac.mm on macOS).

namespace quorvane {

// Dark window frames and system controls, whatever the system's own setting.
void use_dark_system_appearance();

// Hands what Qt has painted to the window server now, so it is on screen before the
// caller blocks the event loop.
void flush_to_window_server();

} // namespace quorvane
