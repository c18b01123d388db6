// Throughput of the LZH codec and the cipher on 16 MB of mixed text and of incompressible
// bytes. Figures are MB/s of uncompressed (plain) data.
#include "container/Blowfish.h"
#include "container/LzhCodec.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// 16 << 20 = 16,777,216 bytes for each input. Both generators produce exactly this many bytes, and
// every rate is counted against this figure.
constexpr std::size_t kSize = 16 << 20;

// Prose and RTF markup with a skewed word distribution, like the documents the editor saves.
const std::vector<std::uint8_t>& mixedText() {
    // Built once on first use and reused by every later benchmark. Each benchmark asks for its
    // input before its timed loop, so building the data is never timed.
    static const std::vector<std::uint8_t> data = [] {
        static const char* words[] = {"le ",
                                      "la ",
                                      "les ",
                                      "de ",
                                      "des ",
                                      "et ",
                                      "un ",
                                      "une ",
                                      "est ",
                                      "dans ",
                                      "pour ",
                                      "que ",
                                      "document ",
                                      "texte ",
                                      "fichier ",
                                      "paragraphe ",
                                      "\\par\r\n",
                                      "\\b ",
                                      "\\b0 ",
                                      "\\i ",
                                      "\\f1 ",
                                      "\\fs24 ",
                                      "{\\rtf1\\ansi ",
                                      "}",
                                      "mot de passe ",
                                      "enregistrer ",
                                      "impression ",
                                      "marge ",
                                      "caract\\'e8re ",
                                      ". ",
                                      ", ",
                                      "\r\n",
                                      "Nib ",
                                      "2026 ",
                                      "version ",
                                      "page "};
        constexpr std::size_t count = sizeof words / sizeof *words;
        // A fixed seed gives the same text on every run, so ratios and rates can be compared
        // between runs.
        std::mt19937 rng(42);
        // A geometric draw favours small indices: index 0 comes up with probability 0.12 and later
        // words less and less often, which gives the skew.
        std::geometric_distribution<std::size_t> pick(0.12);
        std::vector<std::uint8_t> out;
        // The 64 spare bytes hold the last word when it runs past kSize, because every word is
        // shorter than that.
        out.reserve(kSize + 64);
        while (out.size() < kSize) {
            // The list has 36 words and the modulo folds larger draws back onto it, so a draw of
            // 40 picks index 4, "un ".
            const char* w = words[pick(rng) % count];
            while (*w)
                out.push_back(static_cast<std::uint8_t>(*w++));
        }
        // Cut back to exactly kSize, so that the byte count reported by setLabel matches the data.
        out.resize(kSize);
        return out;
    }();
    return data;
}

const std::vector<std::uint8_t>& randomBytes() {
    static const std::vector<std::uint8_t> data = [] {
        std::mt19937_64 rng(7);
        std::vector<std::uint8_t> out(kSize);
        // Each 64-bit draw fills eight bytes, lowest byte first. kSize is a multiple of 8, so i +
        // k stays in range.
        for (std::size_t i = 0; i < kSize; i += 8) {
            const std::uint64_t v = rng();
            for (int k = 0; k < 8; ++k)
                out[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
        }
        return out;
    }();
    return data;
}

// Argument 0 selects the text and any other value the random bytes. Every registration below
// passes 0 and then 1.
const std::vector<std::uint8_t>& input(const benchmark::State& state) {
    return state.range(0) == 0 ? mixedText() : randomBytes();
}

void setLabel(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "mixed text" : "incompressible");
    // Counted as kSize plain bytes per iteration, whatever the output size, so compressing and
    // decompressing the same input give comparable rates.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

// Compression parses on every core unless told otherwise: timed by the clock on the wall.
// The ratio (compressed size over plain size) is shown as a counter.
void compress(benchmark::State& state, nib::CompressOptions options) {
    const auto& data = input(state);
    std::int64_t packedSize = 0;
    for (auto _ : state) {
        // New streams on each pass, so every pass compresses from the start of the input into an
        // empty output.
        nib::MemoryStream in(data);
        nib::MemoryStream out;
        nib::CompressStream(in, out, options);
        packedSize = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    setLabel(state);
    // Taken from the last pass: a 16 MiB input packed to 4 MiB shows as 0.25.
    state.counters["ratio"] = double(packedSize) / double(kSize);
}

void BM_Compress(benchmark::State& state) {
    compress(state, {});
}
void BM_CompressOneThread(benchmark::State& state) {
    // A single thread, to compare with the default parse that uses every core.
    compress(state, {.threads = 1});
}
// Longest matches all through, as the classic coder parses: the stream small inputs get.
void BM_CompressLongestMatches(benchmark::State& state) {
    compress(state, {.longestMatchesUpTo = kSize});
}
void BM_CompressLongestMatchesOneThread(benchmark::State& state) {
    compress(state, {.threads = 1, .longestMatchesUpTo = kSize});
}

void BM_Decompress(benchmark::State& state) {
    nib::MemoryStream in(input(state));
    nib::MemoryStream packed;
    // Compressed once with the default options before the loop, so only decompression is timed.
    nib::CompressStream(in, packed);
    for (auto _ : state) {
        // Rewound on each pass so the decoder reads the packed stream from its start.
        packed.setPosition(0);
        nib::MemoryStream out;
        nib::DecompressStream(packed, out);
        benchmark::DoNotOptimize(out.data());
    }
    setLabel(state);
}

void BM_Encipher(benchmark::State& state) {
    nib::MemoryStream stream(input(state));
    for (auto _ : state) {
        // Each pass works in place on what the previous pass left in the stream. Setting the size
        // first makes every pass cover kSize bytes.
        stream.setSize(kSize);
        nib::EncryptStream(stream, "mot de passe");
        benchmark::DoNotOptimize(stream.data());
    }
    setLabel(state);
}

void BM_Decipher(benchmark::State& state) {
    nib::MemoryStream stream(input(state));
    // Enciphered once before timing. Each pass then deciphers its own stream built from those
    // bytes, with the build itself paused out of the timing.
    nib::EncryptStream(stream, "mot de passe");
    const std::vector<std::uint8_t> enciphered(stream.bytes().begin(), stream.bytes().end());
    for (auto _ : state) {
        state.PauseTiming();
        nib::MemoryStream copy(enciphered);
        state.ResumeTiming();
        nib::DecryptStream(copy, "mot de passe");
        benchmark::DoNotOptimize(copy.data());
    }
    setLabel(state);
}

// The compression runs report wall-clock time, as the comment on compress states.
BENCHMARK(BM_Compress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompressOneThread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompressLongestMatches)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompressLongestMatchesOneThread)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The decoding and cipher runs keep the library's default CPU-time measure.
BENCHMARK(BM_Decompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encipher)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decipher)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
