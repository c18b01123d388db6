// Spelling costs: checking 2 MB of French prose word by word (the rate to compare with
// "hunspell -l" on the same text, see bench/editing/spell_vs_hunspell.sh), and one key typed
// into a 2 MB document whose underline is up to date.
#include "bench/support/GuiBenchmarkMain.h"
#include "editing/spelling/SpellChecker.h"
#include "editing/spelling/SpellLayer.h"
#include "editing/spelling/WordSplit.h"
#include "richedit/TRichEdit98.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// French prose with elisions, narrow no-break spaces and some mistakes, 2 MB.
QString frenchText() {
    const QString paragraph = QStringLiteral(
        "Aujourd’hui, l’éditeur qu’il préfère enregistre le document dans un fichier "
        "compressé\u202F; c’est-à-dire qu’elle n’attend plus jusqu’à midi pour l’ouvrir. "
        "Les marges, l’en-tête et le pied de page s’impriment avec le logo\u202F! "
        "Quelques fautes se glissent : une pomne, un chevale, des enfents.\n");
    const int count = 2 * 1024 * 1024 / static_cast<int>(paragraph.toUtf8().size()) + 1;
    return nib::bench::repeatedLines(paragraph, count);
}

std::shared_ptr<nib::SpellChecker> checker() {
    static auto c = std::make_shared<nib::SpellChecker>();
    return c;
}

void BM_Check2MBFrench(benchmark::State& state) {
    const QString text = frenchText();
    if (checker()->resolve(QStringLiteral("fr_FR")).isEmpty()) {
        state.SkipWithError("the hunspell-fr dictionary is not installed");
        return;
    }
    qsizetype bad = 0;
    for (auto _ : state) {
        // A fresh checker each time: its word cache is part of what is measured.
        nib::SpellChecker fresh;
        bad = 0;
        for (const QStringView line : QStringView(text).split(u'\n'))
            for (const nib::WordSpan& w : nib::splitWords(line))
                if (!fresh.isCorrect(QStringLiteral("fr_FR"), line.mid(w.start, w.length))) ++bad;
    }
    state.counters["misspelt"] = static_cast<double>(bad);
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_Check2MBFrench)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KeyIn2MBDocument(benchmark::State& state) {
    nib::TRichEdit98 editor;
    editor.resize(800, 600);
    editor.show();
    editor.setPlainText(frenchText());
    nib::SpellLayer layer(editor, checker(), QStringLiteral("fr_FR"));
    while (!layer.idle())
        QApplication::processEvents();
    QTextCursor c(editor.document()->findBlockByNumber(editor.document()->blockCount() / 2));
    c.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(c);
    for (auto _ : state) {
        editor.insertPlainText(QStringLiteral("x"));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_KeyIn2MBDocument)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    return nib::bench::runWithApplication(argc, argv);
}
