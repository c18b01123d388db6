// Importing and exporting a 5 MB RTF document through a converter that passes the RTF
// through unchanged, so that what is measured is the editor's side of the transfer.
#include "bench/support/GuiBenchmarkMain.h"
#include "converters/ConverterDiscovery.h"
#include "converters/ConverterGlue.h"
#include "platform/RegistryStore.h"
#include "richedit/TRichEdit98.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Repeats one paragraph with bold, italic and escaped accents until the text reaches 5 MiB, then
// closes the group. The result is slightly larger than 5 MiB.
QByteArray largeRtf() {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    for (int i = 0; rtf.size() < 5 * 1024 * 1024; ++i)
        rtf += "\\pard Paragraphe " + QByteArray::number(i) +
               " : {\\b texte gras} et {\\i italique}, caf\\'e9 cr\\'e8me et une phrase assez "
               "longue pour que la ligne se replie dans la page.\\par\n";
    return rtf + "}";
}

// Built once per process: a temporary folder with a registry file that declares the pass-through
// converter, named Pass, for both import and export, plus the source RTF file.
struct Fixture {
    QTemporaryDir dir;
    // These initialisers use dir, which is declared first and so is constructed before them.
    QString source = dir.filePath(QStringLiteral("source.tst"));
    QString target = dir.filePath(QStringLiteral("target.tst"));

    Fixture() {
        QFile registry(dir.filePath(QStringLiteral("machine.ini")));
        registry.open(QIODevice::WriteOnly);
        for (auto direction : {nib::ConverterDirection::Import, nib::ConverterDirection::Export})
            registry.write("[" + nib::convertersKey(direction).toUtf8() +
                           "\\pass]\n\"Name\"=\"Pass\"\n\"Path\"=\"" PASS_THROUGH_CONVERTER
                           "\"\n\"Extensions\"=\"tst\"\n");
        registry.close();
        // Registry lookups are pointed at a user file and at the machine file just written, both
        // inside the temporary folder.
        nib::setRegistryLocations(
            {dir.filePath(QStringLiteral("user.ini")), {registry.fileName()}});
        QFile f(source);
        f.open(QIODevice::WriteOnly);
        f.write(largeRtf());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_Import(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // A new editor on each pass, so every import fills an empty editor; creating the editor is
        // timed as well.
        nib::TRichEdit98 editor;
        if (!nib::ImportWithConverter(f.source, QStringLiteral("Pass"), editor))
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(editor.textLength());
    }
    // The rate counts the source file's bytes once per iteration.
    state.SetBytesProcessed(state.iterations() * QFile(f.source).size());
}

void BM_Export(benchmark::State& state) {
    Fixture& f = fixture();
    nib::TRichEdit98 editor;
    // Imported once before the loop, so each pass exports the same content over the same target
    // file.
    nib::ImportWithConverter(f.source, QStringLiteral("Pass"), editor);
    for (auto _ : state)
        if (!nib::ExportWithConverter(f.target, QStringLiteral("Pass"), editor))
            state.SkipWithError("export failed");
    // The target's size is read after the last export and used as the bytes per iteration.
    state.SetBytesProcessed(state.iterations() * QFile(f.target).size());
}

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return nib::bench::runWithApplication(argc, argv, {}, [] { nib::UnloadConverter(); });
}
