// Opening and saving a 10 MB RTF document as ".rtf", ".rtc" and ".nib", through the same
// code as the editor: file bytes, the form's codec, and the editor's RTF reader and writer.
#include "bench/support/GuiBenchmarkMain.h"
#include "container/TZnStreams.h"
#include "formats/DocumentCodec.h"
#include "formats/DocumentFiles.h"
#include "formats/EditorContent.h"
#include "formats/ProtectedDocument.h"
#include "richedit/TRichEdit98.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <limits>
#include <memory>

namespace {

// The one password used to write the .nib file. The container also returns it whenever it asks for
// a key.
const std::string kKey = "mot de passe";

// Varied paragraphs with character formatting, about 10 MB in all.
QByteArray largeRtf() {
    // Two fonts and one colour are declared so that paragraphs can alternate fonts and use \cf1.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}"
                     "{\\f1\\froman Times New Roman;}}{\\colortbl;\\red200\\green0\\blue0;}\n";
    for (int i = 0; rtf.size() < 10 * 1024 * 1024; ++i) {
        // The font alternates with i % 2 and the size cycles from fs20 to fs27 with i % 8;
        // paragraph 10, for example, gets \f0\fs22.
        rtf += "\\pard\\f" + QByteArray::number(i % 2) + "\\fs" + QByteArray::number(20 + i % 8) +
               " Paragraphe " + QByteArray::number(i) +
               " : {\\b texte gras} et {\\i italique}, {\\cf1 en couleur}, caf\\'e9 cr\\'e8me "
               "et une phrase assez longue pour que la ligne se replie dans la page.\\par\n";
    }
    return rtf + "}";
}

struct Fixture {
    QTemporaryDir dir;
    nib::TRichEdit98 editor;
    nib::TZnStreams container;
    QString rtfPath, rtcPath, nibPath;

    Fixture() {
        // Key requests are answered with kKey, so reading the .nib file needs no prompt.
        container.OnAskForKey = [](nib::TZnStreams&) { return kKey; };
        // The RTF is loaded into the editor once, and all three files are written from the
        // editor's content. Each open therefore reads what the editor itself produced.
        nib::loadDocumentInto(editor, largeRtf());
        rtfPath = dir.filePath("big.rtf");
        rtcPath = dir.filePath("big.rtc");
        nibPath = dir.filePath("big.nib");
        // big.rtf gets this RTF unchanged. big.rtc gets the Rtc encoding of the editor's source,
        // and big.nib gets this RTF written through the protected-document path with kKey.
        const QByteArray rtf = editor.streamOut(nib::StreamFormat::Rtf);
        nib::writeFileAtomically(rtfPath, rtf);
        nib::writeFileAtomically(
            rtcPath, nib::encodeDocument(nib::DocumentForm::Rtc, nib::sourceOf(editor)));
        nib::writeFileAtomically(nibPath, nib::protectedDocumentBytes(container, rtf, kKey));
    }
};

Fixture& fixture() {
    // Made on the heap and never destroyed, so the destructors of the editor and the temporary
    // folder do not run at exit.
    static auto* f = new Fixture;
    return *f;
}

void BM_SaveRtf(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        nib::writeFileAtomically(
            f.rtfPath, nib::encodeDocument(nib::DocumentForm::Rtf, nib::sourceOf(f.editor)));
}

void BM_SaveRtc(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        nib::writeFileAtomically(
            f.rtcPath, nib::encodeDocument(nib::DocumentForm::Rtc, nib::sourceOf(f.editor)));
}

// One pass includes the editor's RTF output, the container's encoding with kKey and the file
// write.
void BM_SaveNib(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        nib::writeFileAtomically(
            f.nibPath, nib::protectedDocumentBytes(
                           f.container, f.editor.streamOut(nib::StreamFormat::Rtf), kKey));
}

// The same save with the classic coder's longest-match parse all through, as saves of large
// documents were made before the quick parse: the two side by side in one run.
void BM_SaveNibLongestMatches(benchmark::State& state) {
    Fixture& f = fixture();
    // This changes the shared container for this benchmark only. The options are reset to their
    // defaults after the loop, so the benchmarks after this one run with default compression.
    f.container.Compression.longestMatchesUpTo = std::numeric_limits<std::size_t>::max();
    for (auto _ : state)
        nib::writeFileAtomically(
            f.nibPath, nib::protectedDocumentBytes(
                           f.container, f.editor.streamOut(nib::StreamFormat::Rtf), kKey));
    f.container.Compression = {};
}

// Reading, decoding and loading into a new editor are all inside the timed call.
void open(const QString& path, nib::DocumentForm form) {
    nib::TRichEdit98 editor;
    nib::loadDocumentInto(editor, nib::decodeDocument(form, nib::readWholeFile(path)));
    benchmark::DoNotOptimize(editor.textLength());
}

void BM_OpenRtf(benchmark::State& state) {
    for (auto _ : state)
        open(fixture().rtfPath, nib::DocumentForm::Rtf);
}

void BM_OpenRtc(benchmark::State& state) {
    for (auto _ : state)
        open(fixture().rtcPath, nib::DocumentForm::Rtc);
}

void BM_OpenNib(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        nib::TRichEdit98 editor;
        // Reading the file asks the fixture's container for the key, which answers with kKey.
        nib::loadDocumentInto(editor, *nib::loadProtectedDocument(f.container, f.nibPath));
        benchmark::DoNotOptimize(editor.textLength());
    }
}

// Process CPU time adds up the work of every thread, so work spread over several threads is
// counted in full.
BENCHMARK(BM_SaveRtf)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_SaveRtc)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_SaveNib)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_SaveNibLongestMatches)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_OpenRtf)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_OpenRtc)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_OpenNib)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    // The 10 MB document and its files are made before any timing.
    return nib::bench::runWithApplication(argc, argv, [] { fixture(); });
}
