#include "core/plist_reader.h"

#include "core/settings.h"
#include "core/whole_number.h"

#include <plist/plist.h>

#include <QString>

#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

namespace quorvane {
namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

PlistPtr parse(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        return nullptr;
    }
    const auto length = static_cast<uint32_t>(bytes.size());
    plist_t root = nullptr;
    // libplist 2.3 made these return an error code; the resulting node is what counts.
    if (plist_is_binary(bytes.constData(), length)) {
        plist_from_bin(bytes.constData(), length, &root);
    } else {
        plist_from_xml(bytes.constData(), length, &root);
    }
    return PlistPtr(root);
}

std::optional<QString> string_value(plist_t node) {
    if (plist_get_node_type(node) != PLIST_STRING) {
        return std::nullopt;
    }
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    if (text == nullptr) {
        return QString();
    }
    return QString::fromUtf8(text, static_cast<qsizetype>(length));
}

bool is_marker(plist_t node) {
    const auto text = string_value(node);
    return text && *text == u"-p";
}

// What follows a marker: a number (in range or not), or nothing when it is no whole number.
std::optional<qint64> whole_number_value(plist_t node) {
    if (plist_get_node_type(node) == PLIST_UINT) {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Negative integers arrive as their two's-complement bits, far out of range.
        return value > static_cast<uint64_t>(std::numeric_limits<qint64>::max())
                   ? std::numeric_limits<qint64>::max()
                   : static_cast<qint64>(value);
    }
    if (const auto text = string_value(node)) {
        return parse_whole_number(*text);
    }
    return std::nullopt;
}

} // namespace

std::optional<int> port_from_launchd_plist(const QByteArray& bytes) {
    const PlistPtr root = parse(bytes);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        return std::nullopt;
    }
    plist_t args = plist_dict_get_item(root.get(), "ProgramArguments");
    if (args == nullptr || plist_get_node_type(args) != PLIST_ARRAY) {
        return std::nullopt;
    }
    const uint32_t count = plist_array_get_size(args);
    for (uint32_t i = 0; i + 1 < count; ++i) {
        if (!is_marker(plist_array_get_item(args, i))) {
            continue;
        }
        const auto value = whole_number_value(plist_array_get_item(args, i + 1));
        if (!value) {
            return std::nullopt;
        }
        if (is_valid_port(*value)) {
            return static_cast<int>(*value);
        }
        ++i; // an out-of-range pair is skipped as a whole
    }
    return std::nullopt;
}

} // namespace quorvane
