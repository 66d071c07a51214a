/*
 * Decides which words may go into shell text bare, and for double-quoted text escapes the only
 * four characters that keep a meaning there. The safe-word test is shared by shell quoting and the
 * AppleScript command.
 */
#include "core/shell_words.h"

namespace quorvane {

bool is_shell_safe_word(QStringView word) {
    // An empty word disappears when written unquoted, so it never counts as safe.
    if (word.isEmpty()) {
        return false;
    }
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        const bool alnum =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!alnum && !QStringView(u"_@%+=:,./-").contains(c)) {
            return false;
        }
    }
    return true;
}

QString double_quoted_body(const QString& word) {
    if (is_shell_safe_word(word)) {
        return word;
    }
    QString out;
    out.reserve(word.size() + 8);
    for (const QChar c : word) {
        if (c == u'\\' || c == u'$' || c == u'`' || c == u'"') {
            out += u'\\';
        }
        out += c;
    }
    return out;
}

} // namespace quorvane
