// An installed job definition of arbitrary bytes, in either property-list form, gives
// no port or a valid one.
#include "core/plist_reader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto port = quorvane::port_from_launchd_plist(bytes);
    if (port && (*port < 1 || *port > 65535)) {
        std::abort();
    }
    return 0;
}
