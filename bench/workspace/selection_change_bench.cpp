// Cost of one status/toolbar refresh after a caret move on a big document
// (20 MB of text in 200,000 paragraphs).
#include "app/TForm1.h"
#include "bench/support/GuiBenchmarkMain.h"
#include "richedit/TRichEdit98.h"

#include <QApplication>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <random>

namespace {

QString bigDocument() {
    return nib::bench::repeatedLines(
        QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod "
                       "tempor incididunt ut labore et dolore.\n"),
        200000);
}

void BM_EditorSelectionChange(benchmark::State& state) {
    nib::TForm1 form;
    form.resize(1000, 700);
    form.show();
    form.Nouveau1Click();
    nib::TRichEdit98* editor = form.activeEditor();
    editor->setPlainText(bigDocument());
    QApplication::processEvents();
    // Called once before the loop, so the first timed call does not pay for the first line count.
    form.EditorSelectionChange(editor); // first count of the lines

    // The seed is fixed, so every run visits the same caret positions, drawn from 0 to textLength
    // inclusive.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> position(0, editor->textLength());
    for (auto _ : state) {
        state.PauseTiming();
        // The blocker lasts to the end of the iteration, so moving the caret emits no selection
        // signal and only the direct call below does the refresh, timed.
        const QSignalBlocker quiet(editor);
        QTextCursor c = editor->textCursor();
        c.setPosition(position(random));
        editor->setTextCursor(c);
        state.ResumeTiming();
        form.EditorSelectionChange(editor);
    }
}
BENCHMARK(BM_EditorSelectionChange)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    return nib::bench::runWithApplication(argc, argv);
}
