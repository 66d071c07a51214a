// The bounds-checked reader of the binary property-list form, on documents made by
// hand: each object's bytes are given, the offset table and trailer are added here.
#include "core/binary_plist.h"
#include "core/plist_reader.h"
#include "support/fake_env.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quorvane;

namespace {

// bplist00 with one-byte offsets and references; `top` is the root object's index.
QByteArray bplist(const std::vector<QByteArray>& objects, quint8 top = 0) {
    // Each object starts where the previous one ended, and its offset is stored in one byte, so
    // every object must begin before byte 256.
    QByteArray doc("bplist00");
    QByteArray table;
    for (const QByteArray& object : objects) {
        table.append(static_cast<char>(doc.size()));
        doc.append(object);
    }
    // The offset table follows the objects directly, and its position goes into the trailer's last
    // eight bytes.
    const auto table_at = static_cast<quint64>(doc.size());
    doc.append(table);
    // This is the 32-byte trailer. The object count and the root index are set only in their
    // lowest byte, so up to 255 objects fit.
    QByteArray trailer(32, '\0');
    trailer[6] = 1; // offset size
    trailer[7] = 1; // reference size
    trailer[15] = static_cast<char>(objects.size());
    trailer[23] = static_cast<char>(top);
    // The offset is written big-endian: a table at byte 30 gives seven zero bytes followed by 30.
    for (int i = 0; i < 8; ++i) {
        trailer[24 + i] = static_cast<char>((table_at >> (56 - 8 * i)) & 0xFF);
    }
    return doc + trailer;
}

QByteArray ascii(const char* text) {
    const std::size_t n = std::strlen(text);
    // Short strings carry their length in the marker, so "-p" gets 0x52. From 15 characters on,
    // 0x5F is followed by a one-byte integer object, so "ProgramArguments" (16 characters) begins
    // 5F 10 10.
    const QByteArray marker = n < 15 ? QByteArray(1, static_cast<char>(0x50 | n))
                                     : QByteArray("\x5F\x10", 2) + static_cast<char>(n);
    return marker + text;
}

// {"ProgramArguments": [<elements at 3..>]}: 0 dict, 1 key, 2 array.
std::vector<QByteArray> job(const std::vector<QByteArray>& elements) {
    // The element count sits in the marker's low four bits, which the up to four elements used
    // here fit into.
    QByteArray array(1, static_cast<char>(0xA0 | elements.size()));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Elements are referenced from index 3 onward, after the dictionary, its key and the
        // array.
        array.append(static_cast<char>(3 + i));
    }
    std::vector<QByteArray> objects = {QByteArray("\xD1\x01\x02", 3), ascii("ProgramArguments"),
                                       array};
    objects.insert(objects.end(), elements.begin(), elements.end());
    return objects;
}

QByteArray hex(const char* bytes) {
    return QByteArray::fromHex(bytes);
}

} // namespace

TEST(BinaryPlist, ReadsEveryKindOfPortElement) {
    struct Case {
        const char* what;
        std::vector<QByteArray> elements;
        std::optional<int> port;
    };
    const QByteArray p = ascii("-p");
    // After a -p, a negative integer or one beyond 64 bits is passed over and a later -p still
    // counts. True, a real or data instead ends the search with no port, even when a port follows.
    const Case cases[] = {
        {"ascii string", {p, ascii("2222")}, 2222},
        {"utf-16 string", {hex("6200 2d00 70"), hex("6400 3200 3200 3200 32")}, 2222},
        {"one-byte integer", {p, hex("10 16")}, 22},
        {"two-byte integer", {p, hex("11 08AE")}, 2222},
        {"four-byte integer", {p, hex("12 0000FFFF")}, 65535},
        {"eight-byte negative integer, then a port",
         {p, hex("13 FFFFFFFFFFFFFFFB"), p, hex("11 0D05")},
         3333},
        {"sixteen-byte integer", {p, hex("14 00000000000000000000000000000D05")}, 3333},
        {"sixteen-byte integer beyond 64 bits, then a port",
         {p, hex("14 00000000000000010000000000000D05"), p, ascii("1")},
         1},
        {"true after the marker", {p, hex("09"), p, ascii("2222")}, std::nullopt},
        {"real after the marker", {p, hex("23 40A15C0000000000")}, std::nullopt},
        {"data after the marker", {p, hex("42 0808")}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port_from_launchd_plist(bplist(job(c.elements))), c.port) << c.what;
    }
}

TEST(BinaryPlist, RefusesDamagedDocumentsWithoutReadingOutsideThem) {
    const QByteArray good = bplist(job({ascii("-p"), ascii("2222")}));
    // The unpatched document parses, so each refusal below comes from its single change.
    ASSERT_TRUE(read_binary_plist(good).has_value());

    // A negative position counts from the end of the trailer built by bplist: -8 is the table
    // offset, -16 the root index, -24 the object count and -26 the offset size.
    auto patched = [&](qsizetype at, const QByteArray& bytes) {
        QByteArray doc = good;
        doc.replace(at < 0 ? doc.size() + at : at, bytes.size(), bytes);
        return doc;
    };
    const std::pair<const char*, QByteArray> cases[] = {
        {"offset table far beyond the end", patched(-8, hex("7FFFFFFFFFFFFFF0"))},
        {"offset table inside the header", patched(-8, hex("0000000000000002"))},
        {"more objects than the table holds", patched(-24, hex("00000000FFFFFFFF"))},
        {"root index past the objects", patched(-16, hex("0000000000000009"))},
        {"offset size zero", patched(-26, hex("00"))},
        {"reference past the objects", bplist({hex("A1 07")})},
        {"array that contains itself", bplist({hex("A1 00")})},
        {"dictionary key that is no string", bplist({hex("D1 01 02"), hex("10 01"), hex("09")})},
        {"string longer than the data", bplist({hex("5F 10 7F") + "abc"})},
        {"count that is no integer", bplist({hex("5F 09") + "abc"})},
        {"unknown marker", bplist({hex("70")})},
        {"trailer only", QByteArray("bplist00") + QByteArray(32, '\0')},
        {"header only", QByteArray("bplist00")},
        {"found by fuzzing: trailer offset overflows a pointer in libplist 2.2",
         quorvane::test::read_file(
             QStringLiteral(QV_FIXTURES_DIR "/found_trailer_offset_overflow.bin.plist"))},
    };
    for (const auto& [what, doc] : cases) {
        // This guards against a fixture that failed to load, which would otherwise pass as an
        // empty, refused document.
        ASSERT_FALSE(doc.isEmpty()) << what;
        EXPECT_FALSE(read_binary_plist(doc).has_value()) << what;
        // The port reader also gives no port for each damaged document.
        EXPECT_EQ(port_from_launchd_plist(doc), std::nullopt) << what;
    }
}

TEST(BinaryPlist, SharedContainersCannotMakeTheReaderRunForEver) {
    // Each array holds the next one twice: 2^40 paths through 41 objects.
    std::vector<QByteArray> objects;
    // Array i refers twice to array i + 1; the last object, at index 40, is the shared leaf.
    for (int i = 0; i < 40; ++i) {
        objects.push_back(QByteArray("\xA2", 1) + char(i + 1) + char(i + 1));
    }
    objects.push_back(hex("09"));
    // The document is expected to be refused, since walking each of the 2^40 paths would not
    // finish within a test run.
    EXPECT_FALSE(read_binary_plist(bplist(objects)).has_value());
}
