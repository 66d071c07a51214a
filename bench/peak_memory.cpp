// Peak resident memory of the program with both windows open, offscreen: builds the
// main window and the guide the way the program does, paints them, then reports.
#include "ui/main_window.h"
#include "ui/theme.h"

#include <QApplication>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quorvane::apply_dark_blue_theme(app);
    quorvane::UiOperations ops{
        [] { return 2222; },
        [](int) { return quorvane::Outcome{}; },
        [] { return quorvane::Outcome{}; },
        [](qint64) { return quorvane::Outcome{}; },
    };
    quorvane::RerOzuzUvavuroApp window(ops);
    window.show();
    window._open_guide(2222);
    QTimer::singleShot(500, &app, &QApplication::quit);
    app.exec();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#ifdef Q_OS_MACOS
    const double mib = static_cast<double>(usage.ru_maxrss) / (1024.0 * 1024.0); // bytes
#else
    const double mib = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes
#endif
    std::printf("peak resident memory: %.1f MiB\n", mib);
    return 0;
}
