#pragma once
// What the benchmarks that need widgets share: their main, and a large document's text.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace nib::bench {

// Runs the registered benchmarks inside a widget application, offscreen unless a platform
// is given. `prepare` runs before any timing, `finish` after the last benchmark.
inline int runWithApplication(int argc, char** argv, const std::function<void()>& prepare = {},
                              const std::function<void()>& finish = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Windows made here never end cleanly: their recovery copies stay out of the user's.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    if (prepare) prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish) finish();
    return 0;
}

// `line` (which ends with its own line break) `count` times over.
inline QString repeatedLines(const QString& line, int count) {
    QString text;
    text.reserve(line.size() * count);
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

} // namespace nib::bench
