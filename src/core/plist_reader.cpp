/*
 * Extracts the port from an installed launchd job. The bytes become a PlistValue tree:
 * read_binary_plist handles data starting with the binary magic, and libplist's XML parser plus
 * to_value handle everything else. Both paths produce the same value kinds under the same depth
 * limit, so the scan of ProgramArguments for "-p" and a following whole number does not depend on
 * the form. Any structural problem gives no port.
 */
#include "core/plist_reader.h"

#include "core/binary_plist.h"
#include "core/plist_value.h"
#include "core/settings.h"
#include "core/whole_number.h"

#include <plist/plist.h>

#include <QString>

#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>

namespace quorvane {
namespace {

struct PlistFree {
    // Frees the libplist tree on every return path of read_xml_plist.
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

QString string_of(plist_t node) {
    uint64_t length = 0;
    // Uses the explicit length instead of a terminator. A non-string node yields a null pointer
    // and so an empty QString.
    const char* text = plist_get_string_ptr(node, &length);
    return text == nullptr ? QString() : QString::fromUtf8(text, static_cast<qsizetype>(length));
}

// libplist's node tree as plain values.
std::optional<PlistValue> to_value(plist_t node, int depth) {
    if (depth > MAX_PLIST_DEPTH) {
        return std::nullopt;
    }
    PlistValue value;
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        value.kind = PlistValue::Kind::Dictionary;
        plist_dict_iter iter = nullptr;
        // The iterator and each key are allocated by libplist and released with std::free on every
        // exit, including the early return on a failed child.
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            // A null item marks the end; the key is freed in that case too.
            if (item == nullptr) {
                std::free(key);
                break;
            }
            value.keys << QString::fromUtf8(key);
            std::free(key);
            auto converted = to_value(item, depth + 1);
            if (!converted) {
                std::free(iter);
                return std::nullopt;
            }
            value.items.push_back(std::move(*converted));
        }
        std::free(iter);
        return value;
    }
    case PLIST_ARRAY: {
        value.kind = PlistValue::Kind::Array;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            auto converted = to_value(plist_array_get_item(node, i), depth + 1);
            if (!converted) {
                return std::nullopt;
            }
            value.items.push_back(std::move(*converted));
        }
        return value;
    }
    case PLIST_STRING:
        value.kind = PlistValue::Kind::String;
        value.text = string_of(node);
        return value;
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        value.kind = PlistValue::Kind::Integer;
        // Negative integers arrive as their two's-complement bits, far out of range anyway.
        value.integer = number > static_cast<uint64_t>(std::numeric_limits<qint64>::max())
                            ? std::numeric_limits<qint64>::max()
                            : static_cast<qint64>(number);
        return value;
    }
    // The truth value is not kept, matching the binary reader.
    case PLIST_BOOLEAN:
        value.kind = PlistValue::Kind::Boolean;
        return value;
    case PLIST_REAL:
        value.kind = PlistValue::Kind::Real;
        return value;
    // Data, dates and other node types are accepted as plain values, not refused.
    default:
        return value;
    }
}

std::optional<PlistValue> read_xml_plist(const QByteArray& bytes) {
    // Empty input, or input too long for libplist's 32-bit length, is refused before parsing.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    // libplist 2.3 made this return an error code; the resulting node is what counts.
    plist_from_xml(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    // QString copies the text, so the returned tree holds nothing owned by libplist when `owner`
    // frees it.
    const PlistPtr owner(root);
    return root ? to_value(root, 0) : std::nullopt;
}

// What follows a marker: a number (in range or not), or nothing when it is no whole number.
std::optional<qint64> whole_number_value(const PlistValue& element) {
    // An integer is used as is; a string goes through the whole-number rule, so "2222" gives 2222;
    // any other kind gives none.
    switch (element.kind) {
    case PlistValue::Kind::Integer:
        return element.integer;
    case PlistValue::Kind::String:
        return parse_whole_number(element.text);
    default:
        return std::nullopt;
    }
}

bool is_marker(const PlistValue& element) {
    // Only the exact string "-p" counts; "-P" or "-p " does not, and neither does a non-string
    // element.
    return element.kind == PlistValue::Kind::String && element.text == u"-p";
}

} // namespace

std::optional<int> port_from_launchd_plist(const QByteArray& bytes) {
    // The leading bytes tell the form. The binary form is read by our own bounds-checked
    // reader, the XML form by libplist.
    const std::optional<PlistValue> root =
        looks_like_binary_plist(bytes) ? read_binary_plist(bytes) : read_xml_plist(bytes);
    if (!root || root->kind != PlistValue::Kind::Dictionary) {
        return std::nullopt;
    }
    const PlistValue* args = root->value(u"ProgramArguments");
    if (args == nullptr || args->kind != PlistValue::Kind::Array) {
        return std::nullopt;
    }
    const std::vector<PlistValue>& items = args->items;
    // `i + 1 < size` never underflows on an empty array and skips a trailing "-p" that has no
    // value after it.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (!is_marker(items[i])) {
            continue;
        }
        const auto value = whole_number_value(items[i + 1]);
        // A marker followed by a non-number ends the whole search. For example, ["-p", "x", "-p",
        // "2222"] gives no port.
        if (!value) {
            return std::nullopt;
        }
        // The first in-range pair wins.
        if (is_valid_port(*value)) {
            return static_cast<int>(*value);
        }
        // Scanning resumes after the refused number. For example, ["-p", "0", "-p", "2222"] gives
        // 2222 when is_valid_port refuses 0.
        ++i; // an out-of-range pair is skipped as a whole
    }
    return std::nullopt;
}

} // namespace quorvane
