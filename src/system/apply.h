#pragma once
// Applies a port with administrator rights: a custom port adds a second sshd on it and
// a launchd job that brings it back after a restart; DEFAULT_PORT removes all of that.

#include "core/outcome.h"
#include "core/settings.h"

#include <QString>

namespace quorvane {

// Writes the root script and its inputs into a private temporary folder, runs it
// through osascript's administrator dialog, removes the folder, and for a custom port
// checks once that the port answers. Every result a user can meet is an Outcome;
// PlatformError and CommandStartError pass when the platform itself fails.
Outcome apply_port_with_admin(int port, const QString& sshd_bin = SSHD_BIN);

// The AppleScript command that has bash run `script_path` as root.
QString applescript_command(const QString& script_path);

struct CommandResult;

// The failure Outcome for an osascript run that did not end with status 0.
Outcome classify_apply_failure(int port, const CommandResult& result);

} // namespace quorvane
