#pragma once
// How the program writes a word into shell text so that the shell reads back exactly
// that word and never runs any part of it.

#include <QString>
#include <QStringView>

namespace quorvane {

// True for a non-empty word of ASCII letters, digits and _@%+=:,./- only: such a word
// means the same to the shell with or without quotes.
bool is_shell_safe_word(QStringView word);

// The body to place between a pair of double quotes: a safe word unchanged, otherwise
// with \, $, ` and " escaped by a backslash, which is all bash interprets there.
QString double_quoted_body(const QString& word);

} // namespace quorvane
