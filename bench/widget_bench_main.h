// main() for benchmarks of widgets: they need a QApplication, off screen unless told otherwise.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// Expands to a whole main(), so an executable uses it once, at file scope. The platform is chosen
// before QApplication is built, because Qt loads its platform plugin there; a non-empty value
// already set wins. QApplication also takes its own options out of argv before the benchmark
// library rejects unknown ones.
#define VANTREL_WIDGET_BENCHMARK_MAIN()                         \
    int main(int argc, char **argv)                             \
    {                                                           \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))     \
            qputenv("QT_QPA_PLATFORM", "offscreen");            \
        QApplication app(argc, argv);                           \
        benchmark::Initialize(&argc, argv);                     \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) \
            return 1;                                           \
        benchmark::RunSpecifiedBenchmarks();                    \
        benchmark::Shutdown();                                  \
        return 0;                                               \
    }
