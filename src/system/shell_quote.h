#pragma once
// POSIX-shell quoting of one word.

#include <QString>

namespace quorvane {

// A non-empty word of ASCII letters, digits and _@%+=:,./- stays as it is; any other
// word, the empty one included, is put in single quotes with each ' written as '"'"'.
QString shell_quote(const QString& word);

} // namespace quorvane
