#pragma once
// The one way the program turns bytes it did not write into text.

#include <QByteArrayView>
#include <QString>

namespace quorvane {

// UTF-8 to text. A leading byte-order mark stays a character; bytes that are not UTF-8
// (a cut character at the end included) become U+FFFD, and `valid`, when given, says
// whether there were any.
QString decode_utf8(QByteArrayView bytes, bool* valid = nullptr);

} // namespace quorvane
