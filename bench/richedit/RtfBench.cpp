// Reading a 10 MB RTF document of mixed formatting into a QTextDocument and writing it back,
// with the memory the read takes beyond the input.
#include "bench/richedit/MixedRtf.h"
#include "bench/support/GuiBenchmarkMain.h"
#include "richedit/rtf/Rtf.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Both read and write use this input; mixedRtf returns at least this many bytes, 10,485,760.
constexpr qsizetype kSize = 10 * 1024 * 1024;

const QByteArray& input() {
    // The document is built on the first call and kept, so it exists before any timed loop.
    static const QByteArray rtf = nib::bench::mixedRtf(kSize);
    return rtf;
}

// Kilobytes of the process's resident set: now, or its peak since the last reset.
long residentKb(const char* field) {
    // Reads lines such as "VmRSS:  123456 kB": std::stol skips the spaces after the key and stops
    // at " kB". If the file cannot be read or the field is absent, the result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

void resetPeak() {
    // Writing 5 to clear_refs makes Linux reset the process's VmHWM peak to its current resident
    // size.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_ReadRtf(benchmark::State& state) {
    const QByteArray& rtf = input();
    double extraKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<QTextDocument>();
        // The document is created before this sample and the peak is reset after it, so VmHWM
        // minus before is what readRtf alone added at its height.
        const long before = residentKb("VmRSS");
        resetPeak();
        state.ResumeTiming();
        nib::readRtf(rtf, *doc);
        state.PauseTiming();
        extraKb = std::max(extraKb, double(residentKb("VmHWM") - before));
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["peak_extra_MB"] = extraKb / 1024.0;
    // Gives extra bytes per input byte: 30,720 KB extra over the 10,485,760-byte input gives 30720
    // * 1024 / 10485760 = 3.0.
    state.counters["peak_extra_x_input"] = extraKb * 1024.0 / double(rtf.size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteRtf(benchmark::State& state) {
    const QByteArray& rtf = input();
    QTextDocument doc;
    // The input is read once outside the loop, so only writeRtf is timed.
    nib::readRtf(rtf, doc);
    qsizetype written = 0;
    for (auto _ : state) {
        const QByteArray out = nib::writeRtf(doc);
        written = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * written);
    state.counters["output_MB"] = double(written) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond)->Iterations(3);

// --write_mixed_rtf=OUT [--megabytes=N]: writes the document instead of measuring.
int writeSample(int argc, char** argv) {
    const char* out = nullptr;
    long megabytes = 10;
    for (int i = 1; i < argc; ++i) {
        // 18 and 12 are the lengths of the two prefixes. A --megabytes value that is not a number
        // parses as 0 and is clamped to 1.
        if (std::strncmp(argv[i], "--write_mixed_rtf=", 18) == 0) out = argv[i] + 18;
        if (std::strncmp(argv[i], "--megabytes=", 12) == 0)
            megabytes = std::clamp(std::strtol(argv[i] + 12, nullptr, 10), 1L, 1024L);
    }
    if (!out) return -1;
    const QByteArray rtf = nib::bench::mixedRtf(megabytes * 1024 * 1024);
    QFile file(QString::fromLocal8Bit(out));
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size()) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // writeSample returns -1 when there is no --write_mixed_rtf; 0 (written) and 1 (failed) both
    // end the process without running any benchmark.
    if (const int written = writeSample(argc, argv); written >= 0) return written;
    return nib::bench::runWithApplication(argc, argv);
}
