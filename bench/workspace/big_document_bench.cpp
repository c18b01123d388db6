// A 10 MB RTF document of mixed formatting in the main window, as a user meets it:
// opening it to a window ready for typing, typing a key at its start, middle and end (and
// in a 200-paragraph one for comparison), select all + bold and its undo. Each timed step
// ends once the window has handled every event it caused, painting included.
#include "app/TForm1.h"
#include "bench/richedit/MixedRtf.h"
#include "bench/support/GuiBenchmarkMain.h"
#include "editing/spelling/SpellLayer.h"
#include "richedit/EditorLayout.h"
#include "richedit/TRichEdit98.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Lets the window finish what it queued (layout in steps, painting) before going on.
void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(QEventLoop::AllEvents);
}

struct Sample {
    QTemporaryDir dir;
    QString path;
    qsizetype bytes = 0;
};

// A document written once to a file under its name, so that opening reads it as the
// window does.
const Sample& written(const QString& name, const std::function<QByteArray()>& make) {
    static std::map<QString, std::unique_ptr<Sample>> made;
    auto& s = made[name];
    if (!s) {
        s = std::make_unique<Sample>();
        s->path = s->dir.filePath(QStringLiteral("document.rtf"));
        const QByteArray rtf = make();
        s->bytes = rtf.size();
        QFile file(s->path);
        if (file.open(QIODevice::WriteOnly)) file.write(rtf);
    }
    return *s;
}

// Mixed formatting of at least `bytes`.
const Sample& sample(qsizetype bytes) {
    return written(QStringLiteral("mixed %1").arg(bytes),
                   [bytes] { return nib::bench::mixedRtf(bytes); });
}

// A table of `rows` rows of two cells of set widths.
const QString& tableSample(int rows) {
    return written(QStringLiteral("table %1").arg(rows),
                   [rows] {
                       QByteArray rtf =
                           "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Avant.\\par\n";
                       for (int r = 0; r < rows; ++r)
                           rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl ligne " +
                                  QByteArray::number(r) + "\\cell valeur\\cell\\row\n";
                       return rtf + "\\pard Fin.\\par}";
                   })
        .path;
}

constexpr qsizetype kBig = 10 * 1024 * 1024;
constexpr qsizetype kSmall = 40 * 1024; // some 200 paragraphs

// Lets the window lay out what it lays out in steps between events, as it does while the
// user reads; returns how long that took.
double finishLayout(nib::TRichEdit98* editor) {
    const auto* layout =
        qobject_cast<const nib::EditorLayout*>(editor->document()->documentLayout());
    QElapsedTimer t;
    t.start();
    while (layout && layout->layoutStatus() < 100 && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    editor->document()->documentLayout()->documentSize(); // whatever is left, at once
    return double(t.nsecsElapsed()) / 1e6;
}

struct Window {
    nib::TForm1 form;
    nib::TRichEdit98* editor = nullptr;
    explicit Window(const QString& path) {
        form.resize(1000, 700);
        form.show();
        form.OpenOrActivate(path);
        editor = form.activeEditor();
        settle();
    }
};

void BM_OpenBigRtf(benchmark::State& state) {
    const Sample& s = sample(kBig);
    long extraKb = 0;
    int paragraphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long before = residentKb();
        state.ResumeTiming();
        {
            Window w(s.path);
            state.PauseTiming();
            if (!w.editor) {
                state.SkipWithError("the document did not open");
                return;
            }
            paragraphs = w.editor->document()->blockCount();
            extraKb = std::max(extraKb, residentKb() - before);
        }
        settle();
        state.ResumeTiming();
    }
    state.counters["paragraphs"] = paragraphs;
    state.counters["file_MB"] = double(s.bytes) / (1024.0 * 1024.0);
    state.counters["open_MB"] = double(extraKb) / 1024.0;
}
BENCHMARK(BM_OpenBigRtf)->Unit(benchmark::kMillisecond)->Iterations(2);

// A 3 MB document of one table of 45,000 rows, opened to a window ready for typing; the
// rest of its layout, done in steps between events, is counted apart.
void BM_OpenLongTable(benchmark::State& state) {
    const QString& path = tableSample(45000);
    double rest = 0;
    for (auto _ : state) {
        {
            Window w(path);
            state.PauseTiming();
            if (!w.editor) {
                state.SkipWithError("the document did not open");
                return;
            }
            rest = finishLayout(w.editor);
        }
        settle();
        state.ResumeTiming();
    }
    state.counters["rest_of_layout_ms"] = rest;
}
BENCHMARK(BM_OpenLongTable)->Unit(benchmark::kMillisecond)->Iterations(2);

void sendKey(QWidget* to, Qt::Key key, const QString& text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

enum class Then { Nothing, Undo };

// One typed key at a fraction (per mille) of the document, through the key event path; or,
// with Then::Undo, its undo (Ctrl+Z) alone.
void typeAt(benchmark::State& state, const QString& path, Qt::Key key = Qt::Key_A,
            const QString& text = QStringLiteral("a"), Then then = Then::Nothing) {
    Window w(path);
    if (!w.editor) {
        state.SkipWithError("the document did not open");
        return;
    }
    if (state.range(1) == 0)
        if (auto* layer = w.editor->findChild<nib::SpellLayer*>()) layer->setEnabled(false);
    const QTextBlock block = w.editor->document()->findBlockByNumber(
        w.editor->document()->blockCount() * static_cast<int>(state.range(0)) / 1000);
    QTextCursor c = w.editor->textCursor();
    c.setPosition(block.position());
    w.editor->setTextCursor(c);
    w.editor->ensureCursorVisible();
    // The user types once the document is laid out (a second or two after it shows).
    w.editor->document()->documentLayout()->documentSize();
    settle();
    for (auto _ : state) {
        if (then == Then::Undo) state.PauseTiming();
        sendKey(w.editor, key, text);
        settle();
        if (then == Then::Undo) {
            state.ResumeTiming();
            sendKey(w.editor, Qt::Key_Z, QString(), Qt::ControlModifier);
            settle();
        }
    }
    state.counters["paragraphs"] = w.editor->document()->blockCount();
}

void BM_TypeKeyBig(benchmark::State& state) {
    typeAt(state, sample(kBig).path);
}
BENCHMARK(BM_TypeKeyBig)
    ->ArgNames({"at", "spelling"})
    ->ArgsProduct({{0, 500, 999}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

void BM_UndoKeyBig(benchmark::State& state) {
    typeAt(state, sample(kBig).path, Qt::Key_A, QStringLiteral("a"), Then::Undo);
}
BENCHMARK(BM_UndoKeyBig)
    ->ArgNames({"at", "spelling"})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// Enter: a new paragraph moves everything below it (tables included).
void BM_NewParagraphBig(benchmark::State& state) {
    typeAt(state, sample(kBig).path, Qt::Key_Return, QStringLiteral("\r"));
}
BENCHMARK(BM_NewParagraphBig)
    ->ArgNames({"at", "spelling"})
    ->ArgsProduct({{0, 500}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

void BM_TypeKeySmall(benchmark::State& state) {
    typeAt(state, sample(kSmall).path);
}

// A key in a cell of a table of 20,000 rows.
void BM_TypeKeyInTable(benchmark::State& state) {
    typeAt(state, tableSample(20000));
}
BENCHMARK(BM_TypeKeyInTable)
    ->ArgNames({"at", "spelling"})
    ->Args({500, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Enter in a cell near the end of a table of 45,000 rows, with the pass the layout leaves
// for when typing pauses.
void BM_NewParagraphInLongTable(benchmark::State& state) {
    Window w(tableSample(45000));
    if (!w.editor) {
        state.SkipWithError("the document did not open");
        return;
    }
    auto* layout = qobject_cast<nib::EditorLayout*>(w.editor->document()->documentLayout());
    finishLayout(w.editor);
    const auto* table =
        qobject_cast<QTextTable*>(w.editor->document()->rootFrame()->childFrames().constLast());
    if (!table) {
        state.SkipWithError("no table read");
        return;
    }
    w.editor->setTextCursor(table->cellAt(table->rows() - 2, 0).lastCursorPosition());
    w.editor->ensureCursorVisible();
    settle();
    for (auto _ : state) {
        sendKey(w.editor, Qt::Key_Return, QStringLiteral("\r"));
        settle();
        if (layout) layout->settle();
    }
}
BENCHMARK(BM_NewParagraphInLongTable)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK(BM_TypeKeySmall)
    ->ArgNames({"at", "spelling"})
    ->ArgsProduct({{0, 500}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// Select all + bold, then its undo, each timed on its own.
void BM_SelectAllBoldThenUndo(benchmark::State& state) {
    Window w(sample(kBig).path);
    if (!w.editor) {
        state.SkipWithError("the document did not open");
        return;
    }
    // Each step starts from a document laid out to its end; what the window lays out in
    // steps after the step shows is counted apart.
    finishLayout(w.editor);
    const bool undo = state.range(0) != 0;
    double later = 0;
    for (auto _ : state) {
        if (undo) state.PauseTiming();
        w.form.ToutSlectionner1Click();
        w.form.boldbuttonClick();
        settle();
        if (undo) {
            finishLayout(w.editor);
            state.ResumeTiming();
            w.form.dfaire1Click();
            settle();
            state.PauseTiming();
            later += finishLayout(w.editor);
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            later += finishLayout(w.editor);
            w.form.dfaire1Click();
            settle();
            finishLayout(w.editor);
            state.ResumeTiming();
        }
    }
    state.counters["then_in_steps_ms"] =
        benchmark::Counter(later, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SelectAllBoldThenUndo)
    ->ArgName("undo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    return nib::bench::runWithApplication(argc, argv);
}
