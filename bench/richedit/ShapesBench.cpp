// Documents of one extreme shape each, read and laid out as the editor opens them: their
// cost should grow with their size, not with its square. Each shape runs at two sizes.
#include "bench/support/GuiBenchmarkMain.h"
#include "richedit/EditorDocument.h"
#include "richedit/SelectionData.h"
#include "richedit/TRichEdit98.h"
#include "richedit/rtf/Rtf.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QTextDocument>

#include <fstream>
#include <string>

namespace {

// Shared prologue of every shape: an RTF group with a one-font table. Each generator appends its
// body and the closing brace.
const QByteArray kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";

// Builds one flat table: each row has two cells ending at 3000 and 6000 twips, holding "ligne r"
// and "valeur".
QByteArray tableRows(int rows) {
    QByteArray rtf = kHead;
    for (int r = 0; r < rows; ++r)
        rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl ligne " + QByteArray::number(r) +
               "\\cell valeur\\cell\\row\n";
    return rtf + "}";
}

// Tables of two rows, each holding a table of two rows in its first cell.
QByteArray nestedTables(int tables) {
    // Each outer row holds two inner rows at nesting level 2 before its own two cells, and an
    // empty paragraph separates tables: 2000 tables give 4000 outer rows and 8000 inner rows.
    QByteArray rtf = kHead;
    const QByteArray inner = "\\pard\\intbl\\itap2 a\\nestcell b\\nestcell"
                             "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\n";
    for (int t = 0; t < tables; ++t) {
        for (int r = 0; r < 2; ++r)
            rtf += "\\trowd\\cellx4000\\cellx8000\n" + inner + inner +
                   "\\pard\\intbl\\itap1 dehors\\cell fin\\cell\\row\n";
        rtf += "\\pard\\par\n";
    }
    return rtf + "}";
}

// One table in each cell of the one around it, `depth` deep, repeated.
QByteArray deepTables(int depth, int repeats) {
    QByteArray rtf = kHead;
    for (int r = 0; r < repeats; ++r) {
        // Levels are written innermost first, down to 2, and then the enclosing level-1 row closes
        // them; depth 30 with 10 repeats gives 290 nested rows and 10 outer ones.
        for (int level = depth; level >= 2; --level)
            rtf += "\\pard\\intbl\\itap" + QByteArray::number(level) + " n" +
                   QByteArray::number(level) +
                   "\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\n";
        rtf += "\\pard\\intbl\\itap1 n1\\cell\\trowd\\cellx5000\\row\\pard\\par\n";
    }
    return rtf + "}";
}

QByteArray numberedList(int items) {
    // Declares one list definition (listid 1) and its override ls1, which every item paragraph
    // refers to.
    QByteArray rtf = kHead +
                     "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1"
                     "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
                     "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\n";
    for (int i = 0; i < items; ++i)
        rtf += "\\pard\\ls1 \\'c9l\\'e9ment " + QByteArray::number(i) + "\\par\n";
    return rtf + "}";
}

QByteArray emptyParagraphs(int count) {
    QByteArray rtf = kHead;
    // Each "\par\n" is 5 bytes; reserving 6 per paragraph keeps the buffer from growing while it
    // fills.
    rtf.reserve(rtf.size() + count * 6);
    for (int i = 0; i < count; ++i)
        rtf += "\\par\n";
    return rtf + "}";
}

// One solid-colour PNG is encoded once and embedded count times as hex, which is twice its byte
// size. At side 5600 the image holds 5600 * 5600 * 4 = 125,440,000 bytes of pixels.
QByteArray bigPictures(int count, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(qRgb(30, 120, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray hex = png.toHex();
    QByteArray rtf = kHead;
    for (int i = 0; i < count; ++i)
        rtf += "\\pard{\\pict\\pngblip\\picw" + QByteArray::number(side) + "\\pich" +
               QByteArray::number(side) + "\\picwgoal4000\\pichgoal4000\n" + hex + "}\\par\n";
    return rtf + "}";
}

long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Reads the RTF into the editor's kind of document and lays it out at a page width, as an
// editor window does.
void openShape(benchmark::State& state, const QByteArray& rtf) {
    // The peak is reset once, before the loop, so peak_MB is how far the high-water mark rose over
    // all iterations above the resident size at the start.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = peakKb();
    int blocks = 0;
    for (auto _ : state) {
        nib::EditorDocument doc;
        // Sets an 800-wide page with no set height, so lines wrap at a fixed width.
        doc.setPageSize(QSizeF(800, -1));
        nib::readRtf(rtf, doc);
        // Asking for the size makes the layout finish the whole document inside the timed
        // iteration.
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
        // Records the paragraph count of the last iteration's document.
        blocks = doc.blockCount();
    }
    state.counters["file_MB"] = double(rtf.size()) / (1024.0 * 1024.0);
    state.counters["blocks"] = blocks;
    state.counters["peak_MB"] = double(peakKb() - before) / 1024.0;
}

void BM_TableRows(benchmark::State& state) {
    openShape(state, tableRows(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TableRows)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(45000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_NestedTables(benchmark::State& state) {
    openShape(state, nestedTables(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NestedTables)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DeepTables(benchmark::State& state) {
    // Depth is fixed at 30; the argument is the number of repeats.
    openShape(state, deepTables(30, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DeepTables)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NumberedList(benchmark::State& state) {
    openShape(state, numberedList(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NumberedList)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Copying the whole list (Ctrl+C: the copy the clipboard keeps); then, untimed, the HTML
// another program may ask for, a paste of the copy into another page and a paste of that
// HTML as another program would offer it.
void BM_CopyNumberedList(benchmark::State& state) {
    nib::EditorDocument doc;
    doc.setPageSize(QSizeF(800, -1));
    nib::readRtf(numberedList(static_cast<int>(state.range(0))), doc);
    QClipboard* clipboard = QApplication::clipboard();
    for (auto _ : state) {
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        // Only building and keeping the selection's copy is timed. The clipboard takes ownership
        // of each QMimeData passed to setMimeData, so neither copy nor fromElsewhere is deleted
        // here.
        auto* copy = new nib::SelectionData(all, "bench");
        copy->keep();
        state.PauseTiming();
        clipboard->setMimeData(copy);
        QElapsedTimer clock;
        clock.start();
        const QString html = copy->html();
        state.counters["html_ms"] = double(clock.restart());
        nib::TRichEdit98 page;
        // Pastes the SelectionData just set on the clipboard into a fresh page.
        page.paste();
        state.counters["paste_ms"] = double(clock.restart());
        auto* fromElsewhere = new QMimeData;
        fromElsewhere->setHtml(html);
        clipboard->setMimeData(fromElsewhere);
        // The clock is restarted after the clipboard change, so html_paste_ms covers only the
        // second page's paste.
        clock.restart();
        nib::TRichEdit98 other;
        other.paste();
        state.counters["html_paste_ms"] = double(clock.elapsed());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyNumberedList)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EmptyParagraphs(benchmark::State& state) {
    openShape(state, emptyParagraphs(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_EmptyParagraphs)
    ->Arg(250000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_BigPictures(benchmark::State& state) {
    openShape(state, bigPictures(static_cast<int>(state.range(0)), 5600));
}
BENCHMARK(BM_BigPictures)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return nib::bench::runWithApplication(argc, argv);
}
