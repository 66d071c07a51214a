/*
 * A separate, non-modal window that guides the user through granting Full Disk Access for a custom
 * port. The constructor builds four stacked rows: a heading, the read-only step text (which takes
 * any extra height), a status line and a two-by-two block of buttons. It then calls show_port,
 * which the main window also calls to reuse an open guide for another port. Each button goes
 * through the injected UiOperations. Verify runs synchronously, so the waiting message is painted
 * before the call blocks. The status colour comes from the message itself.
 */
#include "ui/guide_window.h"

#include "core/settings.h"
#include "ui/colours.h"
#include "ui/grid_cell.h"
#include "ui/theme.h"

#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace quorvane {

namespace {

QString guide_title(qint64 port) {
    return QStringLiteral("Full Disk Access — port %1").arg(port);
}

QString guide_heading(qint64 port) {
    return QStringLiteral("Port %1 — sıradaki adımlar").arg(port);
}

} // namespace

// Qt::Window turns the child of master into a top-level window that master still owns; the
// operations are moved in and used by every button.
FdaGuideWindow::FdaGuideWindow(QWidget* master, qint64 port_, UiOperations ops)
    : QWidget(master, Qt::Window), port(port_), ops_(std::move(ops)) {
    // Deleting on close clears the main window's QPointer, so the next request builds a fresh
    // guide.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program even while the guide is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("fda_guide"));
    resize(640, 580);
    setMinimumSize(560, 500);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);
    // Only row 1, the step text, receives extra height when the window grows.
    grid->setRowStretch(1, 1);

    // Raised, then focused, once the event loop runs again.
    QTimer::singleShot(50, this, [this] { raise(); });
    QTimer::singleShot(100, this, [this] {
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    });

    heading = new QLabel;
    QFont heading_font = heading->font();
    heading_font.setPointSize(18);
    heading_font.setBold(true);
    heading->setFont(heading_font);
    place(grid, heading, 0, 0, {20, 16, 20, 8}, Qt::AlignLeft);

    body = new QPlainTextEdit;
    body->setWordWrapMode(QTextOption::WordWrap);
    QFont body_font = body->font();
    body_font.setPointSize(13);
    body->setFont(body_font);
    body->setReadOnly(true);
    // Without an alignment the text field stretches across its whole cell.
    place(grid, body, 1, 0, {20, 0, 20, 8});

    verify_status = new QLabel;
    verify_status->setObjectName(QStringLiteral("verify_status"));
    verify_status->setWordWrap(true);
    // Selectable text lets the user copy the manual terminal command that a failed verification
    // includes.
    verify_status->setMaximumWidth(580);
    verify_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verify_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // This first message neither flags an error nor starts with "OK", so it is shown in the hint
    // colour.
    _set_verify_status(
        QStringLiteral("Önce Full Disk Access’te sshd’yi açın; sonra Verify ile kontrol edin. "
                       "macOS FDA’yı otomatik veremez."));
    place(grid, verify_status, 2, 0, {20, 4, 20, 8});

    auto* buttons = new QFrame;
    buttons->setFrameShape(QFrame::NoFrame);
    buttons->setAutoFillBackground(false);
    auto* button_grid = new QGridLayout(buttons);
    button_grid->setContentsMargins(0, 0, 0, 0);
    button_grid->setSpacing(0);
    // Only column 0 stretches, so Open and Verify widen with the window while Copy and Close keep
    // their fixed 140 width.
    button_grid->setColumnStretch(0, 1);
    place(grid, buttons, 3, 0, {20, 0, 20, 16});

    open_button = new QPushButton(QStringLiteral("Open Full Disk Access"));
    copy_button = new QPushButton(QStringLiteral("Copy sshd path"));
    verify_button = new QPushButton(QStringLiteral("Verify volume access"));
    close_button = new QPushButton(QStringLiteral("Close"));
    copy_button->setFixedWidth(140);
    close_button->setFixedWidth(140);
    style_as_secondary(close_button);
    place(button_grid, open_button, 0, 0, {0, 4, 8, 4});
    place(button_grid, copy_button, 0, 1, {4, 4, 4, 4}, Qt::AlignCenter);
    place(button_grid, verify_button, 1, 0, {0, 4, 8, 4});
    place(button_grid, close_button, 1, 1, {4, 4, 4, 4}, Qt::AlignCenter);

    connect(open_button, &QPushButton::clicked, this, &FdaGuideWindow::_on_open_fda);
    connect(copy_button, &QPushButton::clicked, this, &FdaGuideWindow::_on_copy_path);
    connect(verify_button, &QPushButton::clicked, this, &FdaGuideWindow::_on_verify);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);

    // The constructor takes the same path as a later port change, so title, heading and text are
    // always filled in one place.
    show_port(port);
}

void FdaGuideWindow::show_port(qint64 new_port) {
    // Verify reads this member, so after a port change it checks the new port.
    port = new_port;
    setWindowTitle(guide_title(port));
    heading->setText(guide_heading(port));
    // Read-only for the user at all times; writable only while the text is replaced.
    body->setReadOnly(false);
    body->clear();
    body->insertPlainText(_guide_steps_text(port));
    // Inserting leaves the cursor at the end; moving it to the start keeps step 1 in view.
    body->moveCursor(QTextCursor::Start);
    body->setReadOnly(true);
}

void FdaGuideWindow::_set_verify_status(const QString& message, bool error) {
    verify_status->setText(message);
    // The error flag takes precedence over the prefix. Only a non-error message starting with "OK"
    // turns green; for example, the zero-files result has ok true but starts with "Port", so it
    // stays in the hint colour.
    set_text_colour(verify_status, error                                     ? colours::ERROR
                                   : message.startsWith(QLatin1String("OK")) ? colours::SUCCESS
                                                                             : colours::HINT);
}

void FdaGuideWindow::_on_open_fda() {
    const Outcome outcome = ops_.open_fda_settings();
    // A failure to open the settings pane appears in the error colour; a success message uses the
    // hint colour unless it starts with "OK".
    _set_verify_status(outcome.message, !outcome.ok);
}

void FdaGuideWindow::_on_copy_path() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(SSHD_PATH_STR);
    // The status confirms the exact text placed on the clipboard.
    _set_verify_status(QStringLiteral("Copied: ") + SSHD_PATH_STR);
}

void FdaGuideWindow::_on_verify() {
    _set_verify_status(QStringLiteral("Checking port and volume access…"));
    // The verification blocks the event loop, so the "Checking" message is pushed to the screen
    // first or it would never be seen.
    flush_pending_paints();
    const Outcome outcome = ops_.verify_volume_access(port);
    // The result replaces the waiting message in the same status line.
    _set_verify_status(outcome.message, !outcome.ok);
}

} // namespace quorvane
