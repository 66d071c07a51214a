#include "core/whole_number.h"

#include <QChar>

#include <cstdint>
#include <limits>

namespace quorvane {
namespace {

// Walks the text one Unicode code point at a time; a lone surrogate stands for itself.
class CodePoints {
public:
    explicit CodePoints(QStringView text) : text_(text) {}

    bool at_end() const { return pos_ >= text_.size(); }

    char32_t peek() const { return decode(pos_).first; }

    void advance() { pos_ += decode(pos_).second; }

    // Drops code points from the end while `pred` holds.
    template <typename Pred> void trim_back(Pred pred) {
        while (end_ > pos_) {
            qsizetype start = end_ - 1;
            if (start > pos_ && text_[start].isLowSurrogate() &&
                text_[start - 1].isHighSurrogate()) {
                --start;
            }
            if (!pred(decode(start).first)) {
                break;
            }
            end_ = start;
        }
        text_ = text_.first(end_);
    }

private:
    std::pair<char32_t, qsizetype> decode(qsizetype at) const {
        const QChar c = text_[at];
        if (c.isHighSurrogate() && at + 1 < text_.size() && text_[at + 1].isLowSurrogate()) {
            return {QChar::surrogateToUcs4(c, text_[at + 1]), 2};
        }
        return {c.unicode(), 1};
    }

    QStringView text_;
    qsizetype pos_ = 0;
    qsizetype end_ = text_.size();
};

bool is_white(char32_t cp) {
    return QChar::isSpace(cp);
}

int decimal_digit(char32_t cp) {
    return QChar::category(cp) == QChar::Number_DecimalDigit ? QChar::digitValue(cp) : -1;
}

} // namespace

std::optional<qint64> parse_whole_number(QStringView text) {
    CodePoints cps(text);
    cps.trim_back(is_white);
    while (!cps.at_end() && is_white(cps.peek())) {
        cps.advance();
    }
    if (cps.at_end()) {
        return std::nullopt;
    }

    bool negative = false;
    if (cps.peek() == U'+' || cps.peek() == U'-') {
        negative = cps.peek() == U'-';
        cps.advance();
    }

    // The magnitude is capped just past what qint64 can hold, so it never overflows.
    constexpr std::uint64_t cap = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    bool saw_digit = false;
    bool last_was_underscore = false;
    while (!cps.at_end()) {
        const char32_t cp = cps.peek();
        cps.advance();
        if (cp == U'_') {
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
        magnitude = magnitude > (cap - d) / 10 ? cap : magnitude * 10 + d;
    }
    if (!saw_digit || last_was_underscore) {
        return std::nullopt;
    }

    constexpr auto max = std::numeric_limits<qint64>::max();
    if (negative) {
        return magnitude >= cap ? std::numeric_limits<qint64>::min()
                                : -static_cast<qint64>(magnitude);
    }
    return magnitude >= cap ? max : static_cast<qint64>(magnitude);
}

} // namespace quorvane
