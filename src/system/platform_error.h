#pragma once
// A step of the platform itself failed (a temporary folder or file could not be made).
// Operations let it pass to their caller, which decides how to tell the user.

#include <QString>

#include <stdexcept>

namespace quorvane {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace quorvane
