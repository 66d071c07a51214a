/*
 * Decodes with a fresh stateless decoder per call, so no half character carries over from one call
 * to the next.
 */
#include "core/utf8.h"

#include <QStringDecoder>

namespace quorvane {

QString decode_utf8(QByteArrayView bytes, bool* valid) {
    // ConvertInitialBom keeps a leading BOM as U+FEFF instead of skipping it.
    QStringDecoder decode(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                    QStringConverter::Flag::Stateless);
    QString text = decode(bytes);
    if (valid != nullptr) {
        *valid = !decode.hasError();
    }
    return text;
}

} // namespace quorvane
