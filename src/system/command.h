#pragma once
// The one way the program runs another program: to its end, output captured.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace quorvane {

struct CommandResult {
    int exit_status = 0; // a child ended by a signal gives minus the signal number
    QString out;
    QString err;
};

// The time limit passed; the child and everything it started have been ended and reaped.
class CommandTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program could not be started; what() is the system's error text.
class CommandStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs argv (a bare name is looked up on PATH) with this program's standard input and
// captures both outputs, decoded as UTF-8 (invalid bytes become U+FFFD) with line endings
// normalised to "\n". A non-zero exit status is no error. `env`, when given, is the
// child's complete environment.
CommandResult run_command(const QStringList& argv, std::optional<double> timeout_sec = std::nullopt,
                          const std::optional<QProcessEnvironment>& env = std::nullopt);

} // namespace quorvane
