#pragma once
// Reading and driving the real widgets the way a user would.

#include "support/qt_printers.h"

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace quorvane::test {

inline QColor text_colour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

inline void type_into(QLineEdit* entry, const QString& text) {
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    entry->clear();
    QTest::keyClicks(entry, text);
}

inline void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Lets deferred deletions and short timers run.
inline void settle(int ms = 150) {
    QTest::qWait(ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline const QColor GREY(0x9C, 0xA3, 0xAF);
inline const QColor RED(0xFC, 0xA5, 0xA5);
inline const QColor GREEN(0x86, 0xEF, 0xAC);

} // namespace quorvane::test
