// Building the main window and painting it once, offscreen.
#include "ui/main_window.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

static void BM_main_window_construct_and_paint(benchmark::State& state) {
    // Stub operations return a fixed port and empty outcomes, so building the window touches
    // nothing outside the process.
    quorvane::UiOperations ops{
        [] { return 2222; },
        [](int) { return quorvane::Outcome{}; },
        [] { return quorvane::Outcome{}; },
        [](qint64) { return quorvane::Outcome{}; },
    };
    for (auto _ : state) {
        quorvane::RerOzuzUvavuroApp window(ops);
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        window.render(&image);
        // Using the pixel data keeps the render call from being discarded as dead code.
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_main_window_construct_and_paint)->Unit(benchmark::kMillisecond);
