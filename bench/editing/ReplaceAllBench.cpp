// Replace-all over a 5 MB document holding 100,000 matches, redrawing switched off and
// events let through now and then, as the replace command runs it.
#include "bench/support/GuiBenchmarkMain.h"
#include "editing/Search.h"
#include "richedit/TRichEdit98.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

QString bigDocument() {
    // 100,000 paragraphs of 50 characters: 5 MB, one "chat" each.
    return nib::bench::repeatedLines(
        QStringLiteral("Le petit chat dort au soleil sur le tapis rouge.\n"), 100000);
}

void BM_ReplaceAll100kMatchesIn5MB(benchmark::State& state) {
    const QString text = bigDocument();
    nib::TRichEdit98 editor;
    editor.resize(800, 600);
    editor.show();
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.setPlainText(text);
        editor.setSelStart(0);
        // Laid out whole first, as a document is by the time the user asks for a replace:
        // the layout in steps of a text just set is not the replace's.
        editor.document()->documentLayout()->documentSize();
        QApplication::processEvents();
        state.ResumeTiming();

        editor.setRedraw(false);
        QElapsedTimer clock;
        clock.start();
        replaced = nib::replaceMatches(editor, {QStringLiteral("chat"), false, true},
                                       QStringLiteral("chien"), true, [&clock] {
                                           if (clock.elapsed() >= 50) {
                                               QApplication::processEvents();
                                               clock.restart();
                                           }
                                           return true;
                                       });
        editor.setRedraw(true);
        editor.viewport()->repaint();
    }
    state.counters["replacements"] = replaced;
    state.counters["MB"] = text.size() / 1e6;
}
BENCHMARK(BM_ReplaceAll100kMatchesIn5MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return nib::bench::runWithApplication(argc, argv);
}
