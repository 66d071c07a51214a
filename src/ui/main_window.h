#pragma once
// The main window: shows the active custom port, applies a typed port with
// administrator rights (22 removes the custom listener), and hands over to the
// Full Disk Access guide.

#include "ui/guide_window.h"
#include "ui/operations.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvane {

class RerOzuzUvavuroApp : public QWidget {
    Q_OBJECT
public:
    explicit RerOzuzUvavuroApp(UiOperations ops = default_ui_operations());

    QPointer<FdaGuideWindow> _guide;
    QLineEdit* entry;
    QPushButton* btn;
    QLabel* status;
    QPushButton* guide_button;

    void _set_status(const QString& message, bool error = false);
    void _open_guide(qint64 port);

private:
    void _on_apply();
    void _on_show_guide();
    Outcome apply_catching_platform_errors(int port);

    UiOperations ops_;
};

} // namespace quorvane
