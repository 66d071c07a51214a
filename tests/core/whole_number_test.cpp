#include "core/whole_number.h"

#include "support/qt_printers.h"

#include <QString>

#include <gtest/gtest.h>

#include <limits>

using quorvane::parse_whole_number;

namespace {

struct Case {
    const char* text; // UTF-8
    std::optional<qint64> expected;
};

constexpr auto none = std::nullopt;
constexpr qint64 max64 = std::numeric_limits<qint64>::max();
constexpr qint64 min64 = std::numeric_limits<qint64>::min();

const Case cases[] = {
    // plain, signs and white space
    {"2222", 2222},
    {"0", 0},
    {"02222", 2222},
    {"+2222", 2222},
    {"-5", -5},
    {"-0", 0},
    {"  2222\t\n", 2222},
    {"\xC2\xA0"
     "2222"
     "\xC2\xA0",
     2222}, // no-break space
    {"\xE3\x80\x80"
     "7"
     "\xE2\x80\xA8",
     7}, // ideographic space, line separator
    {"2222\xEF\xBB\xBF", none},
    {"+ 2222", none},
    {"++1", none},
    {"+-1", none},
    // underscores only between two digits
    {"2_222", 2222},
    {"1_0_0", 100},
    {"_2222", none},
    {"2222_", none},
    {"2__222", none},
    {"+_2", none},
    {"_", none},
    // digits of other scripts
    {"\xEF\xBC\x92\xEF\xBC\x92\xEF\xBC\x92\xEF\xBC\x92", 2222}, // full-width
    {"\xD9\xA2\xD9\xA2\xD9\xA2\xD9\xA2", 2222},                 // Arabic-Indic
    {"\xE0\xA5\xA8\xE0\xA5\xA8", 22},                           // Devanagari
    {"\xF0\x9D\x9F\x90\xF0\x9D\x9F\x90", 22}, // mathematical bold (outside the BMP)
    {"\xC2\xB2", none},                       // superscript two is no decimal digit
    {"\xE2\x91\xA0", none},                   // circled one
    // not numbers
    {"", none},
    {"   ", none},
    {"+", none},
    {"-", none},
    {"2.0", none},
    {"2222.0", none},
    {"22 22", none},
    {"abc", none},
    {"0x10", none},
    {"1e3", none},
    {"2222\n3333", none},
    // beyond 64 bits: a whole number that saturates
    {"123456789012345678901234567890", max64},
    {"-123456789012345678901234567890", min64},
    {"9223372036854775807", max64},
    {"9223372036854775808", max64},
    {"-9223372036854775808", min64},
    {"18446744073709551616", max64},
};

} // namespace

TEST(WholeNumber, ByteOrderMarkIsNoWhiteSpace) {
    // Built by hand: decoding UTF-8 into a QString would drop a leading mark.
    EXPECT_EQ(parse_whole_number(QString(QChar(0xFEFF)) + QStringLiteral("2222")), std::nullopt);
    EXPECT_EQ(parse_whole_number(QStringLiteral(" 2222") + QChar(0xFEFF)), std::nullopt);
}

TEST(WholeNumber, FollowsTheRuleForEveryCase) {
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(parse_whole_number(text), c.expected) << "text: [" << c.text << "]";
    }
}
