/*
 * Sets up a dark theme with blue accents for the whole application and provides small helpers that
 * adjust single widgets. apply_dark_blue_theme sets the system appearance, the Fusion style, the
 * palette and the style sheet. set_text_colour and style_as_secondary override colours on one
 * widget only. flush_pending_paints makes pending drawing visible before a caller blocks the event
 * loop.
 */
#include "ui/theme.h"

#include "ui/colours.h"
#include "ui/platform_window.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleHints>
#include <QWidget>

namespace quorvane {
namespace {

// Blue accents on a dark ground.
constexpr auto WINDOW = "#242424";
constexpr auto FIELD = "#343638";
constexpr auto BORDER = "#565B5E";
constexpr auto TEXT = "#DCE4EE";
constexpr auto ACCENT = "#1F6AA5";
constexpr auto ACCENT_HOVER = "#144870";

QPalette dark_blue_palette() {
    QPalette p;
    // Each hex constant is converted to a QColor once and reused for several palette roles.
    const QColor window(WINDOW), field(FIELD), text(TEXT), accent(ACCENT);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, field);
    p.setColor(QPalette::AlternateBase, window.lighter(115));
    p.setColor(QPalette::Text, text);
    // The placeholder uses the hint colour's channels at partial opacity, so it reads fainter than
    // typed text.
    p.setColor(QPalette::PlaceholderText, QColor(0x9C, 0xA3, 0xAF, 160));
    p.setColor(QPalette::Button, accent);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, field);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Link, accent.lighter(140));
    // Disabled text roles are darkened versions of the normal text colour.
    p.setColor(QPalette::Disabled, QPalette::WindowText, text.darker(160));
    p.setColor(QPalette::Disabled, QPalette::Text, text.darker(160));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xDC, 0xE4, 0xEE, 120));
    return p;
}

// Accent %1 is used three times: as the button background, as the selection background and as the
// focus border. A single multi-argument arg fills all placeholders in one pass.
QString style_sheet() {
    return QStringLiteral(
               "QPushButton { background-color: %1; color: white; border: none; border-radius: 6px;"
               " padding: 6px 12px; min-height: 18px; }"
               "QPushButton:hover { background-color: %2; }"
               "QPushButton:disabled { background-color: #3A4A5C; color: rgba(220, 228, 238, 120); "
               "}"
               "QLineEdit, QPlainTextEdit { background-color: %3; color: %4; border: 2px solid %5;"
               " border-radius: 6px; padding: 4px 6px; selection-background-color: %1; }"
               "QLineEdit:focus, QPlainTextEdit:focus { border-color: %1; }")
        .arg(QLatin1String(ACCENT), QLatin1String(ACCENT_HOVER), QLatin1String(FIELD),
             QLatin1String(TEXT), QLatin1String(BORDER));
}

} // namespace

void apply_dark_blue_theme(QApplication& app) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    app.styleHints()->setColorScheme(Qt::ColorScheme::Dark);
#endif
    use_dark_system_appearance();
    // Fusion draws with the palette set next, and the style sheet applied last overrides buttons
    // and text fields.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(dark_blue_palette());
    app.setStyleSheet(style_sheet());
}

void set_text_colour(QLabel* label, const QString& colour) {
    // The label's own palette is copied and changed, so only this label's WindowText changes.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(palette);
}

void style_as_secondary(QPushButton* button) {
    // The widget's sheet sets only the background colours; other button rules still come from the
    // application style sheet.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }"
                                         "QPushButton:hover { background-color: %2; }")
                              .arg(colours::SECONDARY_BUTTON, colours::SECONDARY_HOVER));
}

void flush_pending_paints() {
    // repaint draws immediately, and only visible top-level windows are painted.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->repaint();
        }
    }
    // Delivers the paint and expose events Qt still holds, never mouse or key input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The platform flush comes last, after Qt has drawn and delivered its pending events.
    flush_to_window_server();
}

} // namespace quorvane
