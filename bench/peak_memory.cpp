// Peak resident memory of the program with both windows open, offscreen: builds the
// main window and the guide the way the program does, paints them, then reports. It
// also reports how long the first main window of the process took to build and paint,
// fonts and style loaded on the way, which the steady-state benchmark leaves out.
#include "ui/main_window.h"
#include "ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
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
    QElapsedTimer first;
    first.start();
    quorvane::RerOzuzUvavuroApp window(ops);
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&image);
    const double first_ms = static_cast<double>(first.nsecsElapsed()) / 1e6;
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
    std::printf("first main window built and painted: %.1f ms\n", first_ms);
    std::printf("peak resident memory: %.1f MiB\n", mib);
    return 0;
}
