/*
 * Single-quotes a word for a POSIX shell unless the word is already safe bare.
 */
#include "system/shell_quote.h"

#include "core/shell_words.h"

namespace quorvane {

QString shell_quote(const QString& word) {
    if (is_shell_safe_word(word)) {
        return word;
    }
    QString body = word;
    body.replace(u'\'', QStringLiteral("'\"'\"'"));
    return u'\'' + body + u'\'';
}

} // namespace quorvane
