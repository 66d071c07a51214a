// Renders the windows offscreen, in the program's own look, into PNG files for the
// README: tools/screenshots/render.sh runs it.
#include "ui/main_window.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace quorvane;

namespace {

// Shows the window and processes pending events so layout and texts are in place, then grabs and
// saves to folder/name. A failed write exits with code 1; each written path is printed on stdout.
void save(QWidget* window, const QString& folder, const QString& name) {
    window->show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name);
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, when the platform is chosen; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    apply_dark_blue_theme(app);
    // The first argument picks the output folder, docs/images by default; mkpath creates it with
    // any parents.
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/images");
    QDir().mkpath(folder);

    // Shared by reference: the apply lambda writes it and the first lambda returns it, so the
    // window reads back 2222 after applying.
    int active_port = 22;
    // Canned operations that touch nothing; each reports success with fixed text, so the shots
    // show the success look.
    UiOperations ops{
        [&] { return active_port; },
        [&](int port) {
            active_port = port;
            return Outcome{
                true,
                QStringLiteral("SSH now also listens on %1 (sshd -p). Remote Login (22) stays "
                               "enabled. Complete Full Disk Access steps in the guide window.")
                    .arg(port)};
        },
        [] {
            return Outcome{true, QStringLiteral("Full Disk Access settings opened.")};
        },
        [](qint64 port) {
            return Outcome{
                true, QStringLiteral("OK — port %1 can read CANON_EOS: 1284 file(s) (also mounted: "
                                     "T7 Shield). Set the same port in Skarvel and start sync.")
                          .arg(port)};
        },
    };

    RerOzuzUvavuroApp window(ops);
    save(&window, folder, QStringLiteral("main-window.png"));

    window.entry->setText(QStringLiteral("2222"));
    // A successful apply of the non-22 port 2222, which opens the guide held in _guide.
    window.btn->click();
    save(&window, folder, QStringLiteral("main-window-applied.png"));

    FdaGuideWindow* guide = window._guide;
    // The canned verify answers with an "OK" message for 2222, so the guide is saved showing that
    // verdict.
    guide->verify_button->click();
    save(guide, folder, QStringLiteral("guide-window.png"));
    return 0;
}
