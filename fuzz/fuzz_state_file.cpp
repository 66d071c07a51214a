// A state file of arbitrary bytes gives no port or a valid one.
#include "core/current_port.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto port = quorvane::port_from_state_bytes(bytes);
    if (port && (*port < 1 || *port > 65535)) {
        std::abort();
    }
    return 0;
}
