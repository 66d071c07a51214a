#pragma once
// The few colours the windows set themselves; everything else comes from the theme.

#include <QString>

namespace quorvane::colours {

inline const QString HINT = QStringLiteral("#9CA3AF");    // hints, neutral status
inline const QString ERROR = QStringLiteral("#FCA5A5");   // failures
inline const QString SUCCESS = QStringLiteral("#86EFAC"); // guide only: a message starting "OK"
inline const QString SECONDARY_BUTTON = QStringLiteral("#374151");
inline const QString SECONDARY_HOVER = QStringLiteral("#4B5563");

} // namespace quorvane::colours
