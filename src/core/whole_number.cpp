/*
 * Parses the program's single whole-number format over Unicode code points: trim white space, take
 * an optional sign, read digits with single underscores between them, then convert with
 * saturation. The helpers take code points so that Qt classifies characters beyond the BMP
 * correctly.
 */
#include "core/whole_number.h"

#include <QChar>
#include <QList>

#include <cstdint>
#include <limits>

namespace quorvane {
namespace {

bool is_white(char32_t cp) {
    return QChar::isSpace(cp);
}

int decimal_digit(char32_t cp) {
    return QChar::category(cp) == QChar::Number_DecimalDigit ? QChar::digitValue(cp) : -1;
}

} // namespace

std::optional<qint64> parse_whole_number(QStringView text) {
    // Code points, so that white space and digits outside the BMP count as such.
    const QList<uint> all = text.toUcs4();
    auto begin = all.cbegin();
    auto end = all.cend();
    while (begin != end && is_white(*begin)) {
        ++begin;
    }
    while (end != begin && is_white(*(end - 1))) {
        --end;
    }
    if (begin == end) {
        return std::nullopt;
    }

    bool negative = false;
    // Only one sign is taken; a second sign then fails as a non-digit, so "+-5" gives no number.
    if (*begin == U'+' || *begin == U'-') {
        negative = *begin == U'-';
        ++begin;
    }

    // The magnitude is capped just past what qint64 can hold, so it never overflows.
    constexpr std::uint64_t cap = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    bool saw_digit = false;
    bool last_was_underscore = false;
    for (auto it = begin; it != end; ++it) {
        const char32_t cp = *it;
        if (cp == U'_') {
            // An underscore must follow a digit and must not follow another underscore, so "_1"
            // and "1__0" fail.
            if (!saw_digit || last_was_underscore) {
                return std::nullopt;
            }
            last_was_underscore = true;
            continue;
        }
        const int digit = decimal_digit(cp);
        if (digit < 0) {
            return std::nullopt;
        }
        saw_digit = true;
        last_was_underscore = false;
        const auto d = static_cast<std::uint64_t>(digit);
        // Once magnitude*10+d would pass 2^63, the value sticks at the cap. Twenty nines, for
        // example, reach it and stay there.
        magnitude = magnitude > (cap - d) / 10 ? cap : magnitude * 10 + d;
    }
    // Catches a lone sign and a trailing underscore such as "12_".
    if (!saw_digit || last_was_underscore) {
        return std::nullopt;
    }

    constexpr auto max = std::numeric_limits<qint64>::max();
    if (negative) {
        // 2^63 has no positive qint64 to negate, so the cap maps straight to the minimum. On the
        // positive side it saturates to max.
        return magnitude >= cap ? std::numeric_limits<qint64>::min()
                                : -static_cast<qint64>(magnitude);
    }
    return magnitude >= cap ? max : static_cast<qint64>(magnitude);
}

} // namespace quorvane
