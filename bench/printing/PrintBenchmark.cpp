// Previewing and printing a 300-page document through the print engine.
#include "bench/support/GuiBenchmarkMain.h"
#include "printing/TRichPreviewForm.h"
#include "printing/TRichPrinter.h"
#include "richedit/TRichEdit98.h"

#include <QApplication>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Paragraphs of ordinary prose, enough for some 300 pages with the editor's margins.
QString longDocument() {
    const QString sentence = QStringLiteral(
        "Le texte suit son cours sur la page, avec des mots de longueurs variées et quelques "
        "chiffres comme 1234 ou 56,78 pour occuper la ligne. ");
    QStringList paragraphs;
    // 6,500 numbered paragraphs, each with the sentence twice. They are joined with newlines, so
    // setPlainText makes one paragraph per line.
    for (int i = 0; i < 6500; ++i)
        paragraphs << QStringLiteral("%1. ").arg(i) + sentence.repeated(2);
    return paragraphs.join(QLatin1Char('\n'));
}

struct Fixture {
    QPrinter printer{QPrinter::HighResolution};
    nib::TRichEdit98 editor;
    std::unique_ptr<nib::TRichPrinter> engine;
    Fixture() {
        // The output goes to a PDF at 600 dpi, so no physical printer is needed.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        engine = std::make_unique<nib::TRichPrinter>(nullptr, &printer);
        // No progress display while the runs are timed.
        engine->ShowProgress = false;
        engine->HeaderFormat = QStringLiteral("<50|^100");
        engine->setTitle(QStringLiteral("long.rtf"));
        editor.setPlainText(longDocument());
    }
};

void BM_Preview300Pages(benchmark::State& state) {
    // Each benchmark builds its own fixture, so the preview run and the print run each start with
    // a new engine, printer and editor.
    Fixture f;
    int pages = 0;
    for (auto _ : state) {
        nib::TRichPreviewForm* form = f.engine->PreviewRichEdit(f.editor);
        pages = form->storedPages();
        // The caller owns the form returned by PreviewRichEdit and deletes it once its page count
        // has been read.
        delete form;
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Preview300Pages)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PrintPdf300Pages(benchmark::State& state) {
    Fixture f;
    QTemporaryDir dir;
    int pages = 0;
    // Counts OnNewPage signals. The count is reset on each pass, so the counter reports the pages
    // of the last print.
    QObject::connect(f.engine.get(), &nib::TRichPrinter::OnNewPage, [&] { ++pages; });
    for (auto _ : state) {
        pages = 0;
        // Each pass writes over the same PDF inside the temporary folder.
        f.printer.setOutputFileName(dir.filePath(QStringLiteral("long.pdf")));
        f.engine->PrintRichEdit(f.editor, 1);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintPdf300Pages)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return nib::bench::runWithApplication(argc, argv);
}
