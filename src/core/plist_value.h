#pragma once
// A property list read into plain values: just enough kinds to tell a job definition's
// strings and integers from everything else.

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvane {

struct PlistValue {
    enum class Kind { Dictionary, Array, String, Integer, Boolean, Real, Other };

    Kind kind = Kind::Other;
    QString text;                  // String
    qint64 integer = 0;            // Integer, saturated to the qint64 range
    std::vector<PlistValue> items; // Array elements; Dictionary values
    QStringList keys;              // Dictionary keys, in step with `items`

    // The value under `key` in a dictionary (the last one if a key repeats), or null.
    const PlistValue* value(QStringView key) const {
        for (qsizetype i = keys.size() - 1; i >= 0; --i) {
            if (keys[i] == key) {
                return &items[static_cast<std::size_t>(i)];
            }
        }
        return nullptr;
    }
};

// Nesting deeper than this is treated as damage; a job definition is two levels deep.
inline constexpr int MAX_PLIST_DEPTH = 64;

} // namespace quorvane
