/*
 * Decodes Apple's binary property-list form by way of its trailer. The trailer is the last 32
 * bytes and gives the widths of offsets and references, the object count, the root object and
 * where the offset table starts. Reader checks those against the data size, then decodes the root
 * through object(). object() maps an index through the offset table to a byte position and calls
 * decode(), which dispatches on the marker's high nibble; containers call object() again for each
 * child reference. Depth, the on-path flags and a shared budget bound the recursion, and every
 * variable-length read goes through fits() or big_endian(), which check bounds before touching
 * bytes.
 */
#include "core/binary_plist.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstring>
#include <limits>

namespace quorvane {
namespace {

// The magic "bplist00" that looks_like_binary_plist tests.
constexpr qsizetype HEADER_SIZE = 8; // "bplist00"
constexpr qsizetype TRAILER_SIZE = 32;

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    std::optional<PlistValue> read() {
        // Anything shorter than 40 bytes cannot hold both the magic and a trailer, and every fixed
        // trailer read below relies on this size check.
        if (!looks_like_binary_plist(bytes_) || bytes_.size() < HEADER_SIZE + TRAILER_SIZE) {
            return std::nullopt;
        }
        // Trailer layout: bytes 6 and 7 are the offset and reference widths, then three 8-byte
        // big-endian numbers at 8, 16 and 24; bytes 0 to 5 are not used here.
        const qsizetype trailer = bytes_.size() - TRAILER_SIZE;
        offset_size_ = byte(trailer + 6);
        ref_size_ = byte(trailer + 7);
        const auto objects = big_endian(trailer + 8, 8);
        const auto top = big_endian(trailer + 16, 8);
        const auto table = big_endian(trailer + 24, 8);
        // Widths must be 1 to 8 because big_endian reads at most 8 bytes. There must be at least
        // one object, and the root index must be below the count. The table must start after the
        // magic and no later than the trailer.
        if (!objects || !top || !table || offset_size_ < 1 || offset_size_ > 8 || ref_size_ < 1 ||
            ref_size_ > 8 || *objects == 0 || *top >= *objects || *table < HEADER_SIZE ||
            *table > static_cast<quint64>(trailer)) {
            return std::nullopt;
        }
        // The offset table lies between the objects and the trailer.
        const quint64 room = static_cast<quint64>(trailer) - *table;
        // Dividing instead of multiplying avoids overflow. For example, a trailer at 100 and a
        // table at 90 give room 10; with 2-byte offsets at most 5 objects fit, so a count of 6 is
        // refused.
        if (*objects > room / offset_size_) {
            return std::nullopt;
        }
        objects_ = *objects;
        table_ = static_cast<qsizetype>(*table);
        // Objects must lie before the offset table; fits() and offset_of() use this as their upper
        // bound.
        objects_end_ = table_;
        // One flag per object, set while that object is being decoded on the current chain of
        // references.
        on_path_.assign(static_cast<std::size_t>(objects_), false);
        return object(*top, 0);
    }

private:
    // Checked single-byte read, used where a position has not been validated yet.
    std::optional<quint8> byte_at(quint64 at) const {
        if (at >= static_cast<quint64>(bytes_.size())) {
            return std::nullopt;
        }
        return static_cast<quint8>(bytes_[static_cast<qsizetype>(at)]);
    }
    // Unchecked; it is used only for trailer bytes, which the 40-byte minimum guarantees, for
    // positions big_endian has already checked, and for a marker at an offset that offset_of keeps
    // below the table.
    quint8 byte(qsizetype at) const { return static_cast<quint8>(bytes_[at]); }

    // `width` bytes at `at` as an unsigned big-endian number, if they lie inside the data.
    std::optional<quint64> big_endian(quint64 at, unsigned width) const {
        // Comparing width against size minus at avoids computing at + width, which could overflow
        // for a huge `at`.
        if (width > 8 || at > static_cast<quint64>(bytes_.size()) ||
            width > static_cast<quint64>(bytes_.size()) - at) {
            return std::nullopt;
        }
        quint64 value = 0;
        for (unsigned i = 0; i < width; ++i) {
            value = (value << 8) | byte(static_cast<qsizetype>(at + i));
        }
        return value;
    }

    // Whether `count` items of `width` bytes fit between `at` and the offset table.
    bool fits(quint64 at, quint64 count, quint64 width) const {
        const quint64 end = static_cast<quint64>(objects_end_);
        // `end - at` cannot wrap because at <= end is tested first. Zero-width items always fit.
        // For example, at 20, end 30 and width 2 allow up to 5 items.
        return at <= end && (width == 0 || count <= (end - at) / width);
    }

    std::optional<quint64> offset_of(quint64 index) const {
        // index * offset_size_ cannot overflow: index is below objects_, and read() capped
        // objects_ * offset_size_ at the table's room.
        const auto offset =
            big_endian(static_cast<quint64>(table_) + index * offset_size_, offset_size_);
        if (!offset || *offset < HEADER_SIZE || *offset >= static_cast<quint64>(objects_end_)) {
            return std::nullopt;
        }
        return offset;
    }

    // The count in a marker's low nibble, or the integer object after it for 0xF.
    std::optional<quint64> count(quint64& at, quint8 marker) const {
        // Counts 0 to 14 sit in the marker. For 0x0F the count follows as an integer object 0x10
        // to 0x13 of 1, 2, 4 or 8 bytes. For example, 0x5F 0x11 0x01 0x2C is a 300-character
        // string, and `at` moves past the three count bytes.
        const quint8 low = marker & 0x0F;
        if (low != 0x0F) {
            return low;
        }
        const auto next = byte_at(at);
        if (!next || (*next & 0xF0) != 0x10 || (*next & 0x0F) > 3) {
            return std::nullopt;
        }
        const unsigned width = 1u << (*next & 0x0F);
        const auto value = big_endian(at + 1, width);
        at += 1 + width;
        return value;
    }

    std::optional<PlistValue> object(quint64 index, int depth) {
        // Shared objects are decoded once per reference; the budget keeps a document
        // that references the same containers over and over from taking for ever.
        if (index >= objects_ || depth > MAX_PLIST_DEPTH || on_path_[index] || --budget_ < 0) {
            return std::nullopt;
        }
        const auto start = offset_of(index);
        if (!start) {
            return std::nullopt;
        }
        on_path_[index] = true;
        auto value = decode(*start, depth);
        on_path_[index] = false;
        return value;
    }

    std::optional<PlistValue> decode(quint64 at, int depth) {
        const quint8 marker = byte(static_cast<qsizetype>(at));
        ++at;
        PlistValue value;
        switch (marker >> 4) {
        // 0x08 and 0x09 are false and true; both become a Boolean whose truth value is not kept.
        case 0x0:
            if (marker == 0x08 || marker == 0x09) {
                value.kind = PlistValue::Kind::Boolean;
                return value;
            }
            if (marker == 0x00 || marker == 0x0F) {
                return value; // null, fill
            }
            return std::nullopt;
        case 0x1:
            // The low nibble is the log2 of the byte width.
            return integer(at, marker & 0x0F);
        case 0x2: {
            // Only 4- or 8-byte reals (nibble 2 or 3) are accepted, and their value is not
            // decoded.
            const unsigned width = 1u << (marker & 0x0F);
            if ((width != 4 && width != 8) || !fits(at, 1, width)) {
                return std::nullopt;
            }
            value.kind = PlistValue::Kind::Real;
            return value;
        }
        case 0x3:
            // A date is exactly marker 0x33 followed by 8 bytes.
            if (marker != 0x33 || !fits(at, 1, 8)) {
                return std::nullopt;
            }
            return value; // date
        case 0x4: {
            const auto n = count(at, marker);
            if (!n || !fits(at, *n, 1)) {
                return std::nullopt;
            }
            return value; // data
        }
        case 0x5:
        case 0x6: {
            // 0x5 is one byte per character, read as Latin-1; 0x6 is UTF-16 big-endian, where `n`
            // counts 2-byte units. fits() checks 2n bytes by division, so the multiplication in
            // the slice cannot overflow.
            const bool utf16 = (marker >> 4) == 0x6;
            const auto n = count(at, marker);
            if (!n || !fits(at, *n, utf16 ? 2 : 1)) {
                return std::nullopt;
            }
            const QByteArrayView raw = bytes_.sliced(static_cast<qsizetype>(at),
                                                     static_cast<qsizetype>(*n * (utf16 ? 2 : 1)));
            value.kind = PlistValue::Kind::String;
            if (utf16) {
                // ConvertInitialBom keeps a leading byte-order mark as a U+FEFF character instead
                // of dropping it, so such a string never equals "-p".
                QStringDecoder decode(QStringDecoder::Utf16BE,
                                      QStringConverter::Flag::Stateless |
                                          QStringConverter::Flag::ConvertInitialBom);
                value.text = decode(raw);
            } else {
                value.text = QString::fromLatin1(raw);
            }
            return value;
        }
        case 0x8:
            // A UID occupies the low nibble plus one bytes, that is 1 to 16.
            if (!fits(at, 1, (marker & 0x0F) + 1u)) {
                return std::nullopt;
            }
            return value; // UID
        case 0xA:
        case 0xB:
        case 0xC:
        case 0xD:
            // 0xA is an array and 0xD a dictionary; 0xB and 0xC become Kind::Other but their
            // references are still checked and decoded.
            return container(at, marker, depth);
        default:
            return std::nullopt;
        }
    }

    std::optional<PlistValue> integer(quint64 at, quint8 power) const {
        PlistValue value;
        value.kind = PlistValue::Kind::Integer;
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        // Up to 4 unsigned bytes always fit in qint64.
        if (power <= 2) { // 1, 2 or 4 bytes, unsigned
            const auto n = fits(at, 1, 1u << power) ? big_endian(at, 1u << power) : std::nullopt;
            if (!n) {
                return std::nullopt;
            }
            value.integer = static_cast<qint64>(*n);
            return value;
        }
        if (power == 3) { // 8 bytes, two's complement
            const auto n = fits(at, 1, 8) ? big_endian(at, 8) : std::nullopt;
            if (!n) {
                return std::nullopt;
            }
            // The 8 bytes are reinterpreted as signed, so all ones gives -1.
            value.integer = static_cast<qint64>(*n); // well defined since C++20
            return value;
        }
        if (power == 4) { // 16 bytes, two's complement; beyond 64 bits saturates
            const auto high = fits(at, 1, 16) ? big_endian(at, 8) : std::nullopt;
            const auto low = high ? big_endian(at + 8, 8) : std::nullopt;
            if (!low) {
                return std::nullopt;
            }
            const bool negative = (*high >> 63) != 0;
            // The value is kept only when the 128 bits are a sign extension of the low 64. For
            // example, high 0 with low 5 gives 5, and high all ones with low 0xFFFFFFFFFFFFFFFE
            // gives -2. High 1 saturates to the maximum, and high all ones with a clear low top
            // bit saturates to the minimum.
            if (*high == 0 && *low <= static_cast<quint64>(max)) {
                value.integer = static_cast<qint64>(*low);
            } else if (*high == ~quint64{0} && (*low >> 63) != 0) {
                value.integer = static_cast<qint64>(*low);
            } else {
                value.integer = negative ? std::numeric_limits<qint64>::min() : max;
            }
            return value;
        }
        // Powers 5 to 15 (32 bytes and more) are refused.
        return std::nullopt;
    }

    std::optional<PlistValue> container(quint64 at, quint8 marker, int depth) {
        const auto n = count(at, marker);
        const bool dictionary = (marker >> 4) == 0xD;
        // A dictionary holds n key references followed by n value references, so 2n references
        // must fit.
        if (!n || !fits(at, *n, dictionary ? 2u * ref_size_ : ref_size_)) {
            return std::nullopt;
        }
        PlistValue value;
        value.kind = dictionary             ? PlistValue::Kind::Dictionary
                     : (marker >> 4) == 0xA ? PlistValue::Kind::Array
                                            : PlistValue::Kind::Other; // sets
        const quint64 values_at = dictionary ? at + *n * ref_size_ : at;
        // fits() has already bounded n by the bytes remaining, so this reservation cannot exceed
        // the data size.
        value.items.reserve(static_cast<std::size_t>(*n));
        for (quint64 i = 0; i < *n; ++i) {
            if (dictionary) {
                const auto key_ref = big_endian(at + i * ref_size_, ref_size_);
                const auto key = key_ref ? object(*key_ref, depth + 1) : std::nullopt;
                // A missing or non-string key refuses the whole document, not just the entry.
                if (!key || key->kind != PlistValue::Kind::String) {
                    return std::nullopt;
                }
                // Keys stay parallel to items: key i names item i.
                value.keys << key->text;
            }
            const auto ref = big_endian(values_at + i * ref_size_, ref_size_);
            auto item = ref ? object(*ref, depth + 1) : std::nullopt;
            if (!item) {
                return std::nullopt;
            }
            value.items.push_back(std::move(*item));
        }
        return value;
    }

    // A view, not a copy; the data must outlive the Reader, which read_binary_plist satisfies by
    // finishing within the call.
    QByteArrayView bytes_;
    quint8 offset_size_ = 0;
    quint8 ref_size_ = 0;
    quint64 objects_ = 0;
    qsizetype table_ = 0;
    qsizetype objects_end_ = 0;
    std::vector<bool> on_path_;
    // Shared by every object() call of one read, so repeated references to the same subtree stop
    // after 100000 visits.
    qint64 budget_ = 100000;
};

} // namespace

// Only version 00 is recognised; any other leading bytes are treated as XML by the caller.
bool looks_like_binary_plist(QByteArrayView bytes) {
    return bytes.startsWith("bplist00");
}

// A fresh Reader per call, so no flags or budget carry over between documents.
std::optional<PlistValue> read_binary_plist(QByteArrayView bytes) {
    return Reader(bytes).read();
}

} // namespace quorvane
