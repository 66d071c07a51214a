#pragma once
// The one rule by which the program reads a whole number from text (the port entry, the
// state file, a property-list string, a remote file count).

#include <QStringView>

#include <optional>

namespace quorvane {

// Trims Unicode white space (not the byte-order mark) at both ends, then accepts an
// optional "+" or "-" and decimal digits of any script, with single underscores allowed
// between two digits. Anything else is not a number. Values beyond 64 bits saturate to
// the nearest qint64 limit.
std::optional<qint64> parse_whole_number(QStringView text);

} // namespace quorvane
