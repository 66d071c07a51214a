/*
 * The main window shows the active port, applies a typed port, and opens the Full Disk Access
 * guide. Apply validates the field, disables its button, and paints the waiting message. It then
 * runs the platform operation synchronously, turning any exception into a failure message.
 * Afterwards it re-reads the port in effect and reports the result. A successful custom port opens
 * the guide and the settings pane. At most one guide exists: the QPointer empties when that window
 * deletes itself, and an open guide is retargeted instead of duplicated.
 */
#include "ui/main_window.h"

#include "core/settings.h"
#include "core/whole_number.h"
#include "ui/colours.h"
#include "ui/grid_cell.h"
#include "ui/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace quorvane {
namespace {

// Hint labels wrap at 500 pixels and start in the hint colour; the status line later switches
// between hint and error colours.
QLabel* hint_label(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setMaximumWidth(500);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    set_text_colour(label, colours::HINT);
    return label;
}

// Row containers paint no background, so the window colour shows through behind the inner grids.
QFrame* transparent_frame() {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(false);
    return frame;
}

} // namespace

// Every outside effect, such as reading or applying the port and opening settings, goes through
// the injected operations.
RerOzuzUvavuroApp::RerOzuzUvavuroApp(UiOperations ops) : ops_(std::move(ops)) {
    setObjectName(QStringLiteral("main_window"));
    setWindowTitle(APP_TITLE + u' ' + APP_VERSION);
    resize(560, 340);
    setMinimumSize(520, 300);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(5, 1); // extra height stays empty below the last row

    auto* heading = new QLabel(APP_TITLE);
    QFont heading_font = heading->font();
    heading_font.setPointSize(20);
    heading_font.setBold(true);
    heading->setFont(heading_font);
    place(grid, heading, 0, 0, {24, 20, 24, 4}, Qt::AlignLeft);

    auto* description = hint_label(
        QStringLiteral("Starts a second sshd with: sshd -p <port>\n"
                       "Keeps Remote Login on 22. Apply 22 to remove the custom listener.\n"
                       "Özel port sonrası Full Disk Access rehberi açılır (/usr/sbin/sshd)."));
    description->setTextFormat(Qt::PlainText);
    // A word-wrapped label placed by alignment would shrink to its narrowest wrap;
    // spanning the cell with its text kept left reads the same and wraps at 500.
    place(grid, description, 1, 0, {24, 0, 24, 12});

    QFrame* port_row = transparent_frame();
    auto* row = new QGridLayout(port_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretching middle column takes the spare width, which pushes Apply to the right edge
    // while the field stays next to its label.
    row->setColumnStretch(1, 1);
    place(grid, port_row, 2, 0, {24, 0, 24, 0});

    entry = new QLineEdit;
    entry->setObjectName(QStringLiteral("port_entry"));
    entry->setFixedWidth(100);
    entry->setPlaceholderText(QStringLiteral("2222"));
    // The field starts with the port currently in effect, not with the placeholder.
    entry->setText(QString::number(ops_.read_current_port()));
    btn = new QPushButton(QStringLiteral("Apply"));
    btn->setObjectName(QStringLiteral("apply_button"));
    btn->setFixedWidth(100);
    place(row, new QLabel(QStringLiteral("Port")), 0, 0, {0, 0, 8, 0}, Qt::AlignLeft);
    place(row, entry, 0, 1, {0, 0, 0, 0}, Qt::AlignLeft);
    place(row, btn, 0, 2, {12, 0, 0, 0}, Qt::AlignRight);

    status = hint_label(
        QStringLiteral("Admin şifresi gerekir. Özel port sonrası FDA rehberini tamamlayın."));
    status->setObjectName(QStringLiteral("status"));
    // Selectable text lets the user copy a failure message.
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    place(grid, status, 3, 0, {24, 16, 24, 12});

    QFrame* guide_row = transparent_frame();
    auto* guide_grid = new QGridLayout(guide_row);
    guide_grid->setContentsMargins(0, 0, 0, 0);
    guide_button = new QPushButton(QStringLiteral("FDA rehberini tekrar göster"));
    guide_button->setObjectName(QStringLiteral("guide_button"));
    guide_button->setFixedWidth(200);
    style_as_secondary(guide_button);
    place(guide_grid, guide_button, 0, 0, {0, 0, 0, 0}, Qt::AlignLeft);
    // Left alignment keeps the row at the button's fixed width instead of stretching it.
    place(grid, guide_row, 4, 0, {24, 0, 24, 20}, Qt::AlignLeft);

    connect(btn, &QPushButton::clicked, this, &RerOzuzUvavuroApp::_on_apply);
    connect(guide_button, &QPushButton::clicked, this, &RerOzuzUvavuroApp::_on_show_guide);
}

// Unlike the guide, this status line has no success colour.
void RerOzuzUvavuroApp::_set_status(const QString& message, bool error) {
    status->setText(message);
    set_text_colour(status, error ? colours::ERROR : colours::HINT);
}

Outcome RerOzuzUvavuroApp::apply_catching_platform_errors(int port) {
    // A platform failure (no temporary folder, osascript not startable) must not leave
    // the window waiting for ever: it becomes an ordinary failure message.
    try {
        return ops_.apply_port(port);
    } catch (const std::exception& error) {
        return {false, QStringLiteral("Failed to apply Port %1: %2")
                           .arg(port)
                           .arg(QString::fromLocal8Bit(error.what()))};
    } catch (...) {
        return {false, QStringLiteral("Failed to apply Port %1: unexpected error").arg(port)};
    }
}

void RerOzuzUvavuroApp::_on_apply() {
    // "abc" or an empty field fails here with the first message; "70000" is a number and fails the
    // range check below with the second.
    const auto number = parse_whole_number(entry->text());
    if (!number) {
        _set_status(QStringLiteral("Port must be an integer between 1 and 65535."), true);
        return;
    }
    if (!is_valid_port(*number)) {
        _set_status(QStringLiteral("Port must be between 1 and 65535."), true);
        return;
    }
    // The conversion to int comes only after the range check.
    const int port = static_cast<int>(*number);

    // The button stays disabled for the blocking call, and the paint flush puts the disabled
    // button and the waiting message on screen before the authorization prompt.
    btn->setEnabled(false);
    _set_status(QStringLiteral("Waiting for administrator authorization…"));
    flush_pending_paints();

    const Outcome outcome = apply_catching_platform_errors(port);

    btn->setEnabled(true);
    // The field is refilled from the port in effect rather than the typed value, so after a
    // failure it shows what is actually active.
    entry->setText(QString::number(ops_.read_current_port()));
    _set_status(outcome.message, !outcome.ok);

    // Applying the default port removes the custom listener, so no guide follows it; for a custom
    // port the guide opens before the settings pane.
    if (outcome.ok && port != DEFAULT_PORT) {
        _open_guide(port);
        ops_.open_fda_settings(); // whether the pane opened is shown nowhere
    }
}

void RerOzuzUvavuroApp::_on_show_guide() {
    // The typed number is used even if it was never applied or is out of range; only a field that
    // is not a number falls back to the current port. For example, "abc" with 2222 active opens
    // the guide for 2222.
    const auto number = parse_whole_number(entry->text());
    const qint64 port = number ? *number : ops_.read_current_port();
    // The guide is only for a custom port, so the default port gives an error message instead.
    if (port == DEFAULT_PORT) {
        _set_status(
            QStringLiteral(
                "FDA rehberi özel port içindir (ör. 2222). Önce 22 dışı port Apply edin veya "
                "portu yazıp rehberi açın."),
            true);
        return;
    }
    _open_guide(port);
}

void RerOzuzUvavuroApp::_open_guide(qint64 port) {
    // A guide that is still open is switched to the new port and brought forward instead of a
    // second one being created.
    if (_guide) {
        _guide->show_port(port);
        _guide->raise();
        _guide->activateWindow();
        _guide->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The guide gets a copy of the same operations, so it uses the same real operations or test
    // doubles as this window.
    _guide = new FdaGuideWindow(this, port, ops_);
    _guide->show();
}

} // namespace quorvane
