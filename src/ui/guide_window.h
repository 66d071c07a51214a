#pragma once
// The Full Disk Access guide: nine steps for granting the second sshd access to
// removable volumes, and buttons to open the pane, copy the server's path and verify.

#include "ui/operations.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quorvane {

// The guide's text for `port`: 25 lines, the port named in the first, 23rd and last.
QString _guide_steps_text(qint64 port);

class FdaGuideWindow : public QWidget {
    Q_OBJECT
public:
    // A top-level window owned by `master`, not modal; it deletes itself when closed.
    FdaGuideWindow(QWidget* master, qint64 port, UiOperations ops = default_ui_operations());

    qint64 port;
    QLabel* heading;
    QPlainTextEdit* body;
    QLabel* verify_status;

    QPushButton* open_button;
    QPushButton* copy_button;
    QPushButton* verify_button;
    QPushButton* close_button;

    void _set_verify_status(const QString& message, bool error = false);

    // Shows the guide for `port`: the member, title, heading and text; the status line,
    // size and position stay as they are.
    void show_port(qint64 port);

private:
    void _on_open_fda();
    void _on_copy_path();
    void _on_verify();

    UiOperations ops_;
};

} // namespace quorvane
