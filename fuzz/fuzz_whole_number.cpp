// The whole-number rule over arbitrary text: never crashes, and what it accepts
// survives a round trip through its own decimal form.
#include "core/whole_number.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto number = quorvane::parse_whole_number(text);
    if (number && quorvane::parse_whole_number(QString::number(*number)) != number) {
        std::abort();
    }
    return 0;
}
