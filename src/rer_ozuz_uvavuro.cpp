// Program entry: refuse where the tool cannot work, then run the main window.
#include "ui/main_window.h"
#include "ui/theme.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char** argv) {
#ifndef Q_OS_MACOS
    std::fputs("This tool only runs on macOS.\n", stderr);
    return 1;
#endif
    if (QStandardPaths::findExecutable(QStringLiteral("osascript")).isEmpty()) {
        std::fputs("osascript not found.\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    quorvane::apply_dark_blue_theme(app);
    quorvane::RerOzuzUvavuroApp window;
    window.show();
    return app.exec();
}
