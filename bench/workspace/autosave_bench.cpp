// What autosave costs the user: the pause while a page's copy is taken on the GUI thread
// (its RTF), for a 1 MB document of mixed formatting, plain and protected. Compression,
// the cipher and the disk happen on the writer's thread and are not part of the pause;
// the whole round to disk is measured beside it for comparison.
#include "bench/richedit/MixedRtf.h"
#include "bench/support/GuiBenchmarkMain.h"
#include "formats/EditorContent.h"
#include "richedit/TRichEdit98.h"
#include "workspace/Autosaver.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QTemporaryDir>
#include <QTextCursor>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kDocumentBytes = 1024 * 1024;

struct Workspace {
    QTemporaryDir folder;
    nib::TPageControl pages;
    nib::TDocumentPage* page = nullptr;
    std::unique_ptr<nib::Autosaver> autosaver;
    explicit Workspace(bool protectedPage) {
        page = pages.addPage(new nib::TDocumentPage(QStringLiteral("sans titre1")));
        page->attachEditor();
        nib::loadDocumentInto(*page->editor(), nib::bench::mixedRtf(kDocumentBytes));
        if (protectedPage) {
            page->setFile(folder.filePath(QStringLiteral("p.nib")), nib::DocumentForm::Nib);
            page->setKey("cle de seize oct");
        }
        autosaver = std::make_unique<nib::Autosaver>(pages, folder.path());
    }
    // A key typed, as between two rounds.
    void change() {
        QTextCursor c(page->editor()->document());
        c.insertText(QStringLiteral("x"));
        page->setModified(true);
    }
};

void BM_AutosavePause(benchmark::State& state) {
    Workspace w(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        w.change();
        state.ResumeTiming();
        w.autosaver->copyChangedPages();
        state.PauseTiming();
        w.autosaver->waitForWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutosavePause)->ArgName("protected")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AutosaveRoundToDisk(benchmark::State& state) {
    Workspace w(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        w.change();
        state.ResumeTiming();
        w.autosaver->saveNow();
    }
}
BENCHMARK(BM_AutosaveRoundToDisk)
    ->ArgName("protected")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return nib::bench::runWithApplication(argc, argv);
}
