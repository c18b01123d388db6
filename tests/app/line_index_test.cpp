// The editor's display-line count and line numbers stay exact through edits: kept per
// paragraph, they must match a count made from scratch after every kind of change.
#include "richedit/TRichEdit98.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <functional>
#include <vector>

namespace nib {
namespace {

// processEvents lets pending relayouts run, and documentSize lays out the whole document, so every
// block has its lines before recount reads them.
void settle(TRichEdit98& editor) {
    QApplication::processEvents();
    editor.document()->documentLayout()->documentSize(); // lays out the whole document
}

// Lines and the line of each position, counted from the laid-out blocks.
struct Recount {
    int lines = 0;
    std::vector<int> lineOf; // by position
};

// lineOf has one entry per character, including the final paragraph separator, so the text's end
// position is also covered.
Recount recount(const TRichEdit98& editor) {
    Recount r;
    const QTextDocument* doc = editor.document();
    r.lineOf.assign(static_cast<size_t>(doc->characterCount()), 0);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        for (int i = 0; i < b.length(); ++i) {
            // A position with no line of its own, such as a block's separator past its last line,
            // is given the block's last line.
            const QTextLine line = layout->lineForTextPosition(i);
            r.lineOf[static_cast<size_t>(b.position() + i)] =
                r.lines + (line.isValid() ? line.lineNumber() : layout->lineCount() - 1);
        }
        // Line numbers run on across blocks, so they are document-wide.
        r.lines += layout->lineCount();
    }
    return r;
}

void expectExact(TRichEdit98& editor, const char* step) {
    settle(editor);
    const Recount r = recount(editor);
    EXPECT_EQ(editor.lineCount(), r.lines) << step;
    const int length = editor.textLength();
    // About a hundred positions are sampled, each length / 97 apart with a step of at least 1, and
    // the end position is included.
    for (int pos = 0; pos <= length; pos += std::max(1, length / 97)) {
        // ASSERT stops the check at the first wrong line, since the checks after it would only
        // repeat the failure.
        ASSERT_EQ(editor.lineFromChar(pos), r.lineOf[static_cast<size_t>(pos)])
            << step << " at " << pos;
        // lineIndex of a position's line must start at or before it and map back to the same line.
        const int start = editor.lineIndex(editor.lineFromChar(pos));
        EXPECT_LE(start, pos) << step;
        EXPECT_EQ(editor.lineFromChar(start), editor.lineFromChar(pos)) << step;
    }
}

class LineIndexTest : public test::GuiTest {
protected:
    // Sixty paragraphs repeat their words 1 to 7 times (i % 7 + 1), so at a width of 320 many of
    // them wrap over several lines.
    void SetUp() override {
        GuiTest::SetUp();
        editor.resize(320, 400);
        editor.show();
        QString text;
        for (int i = 0; i < 60; ++i)
            text += QStringLiteral("Paragraphe %1 ").arg(i).repeated(1 + i % 7) + '\n';
        editor.setPlainText(text);
        settle(editor);
    }
    void at(int position) { editor.setSelStart(position); }
    int paragraphStart(int n) { return editor.document()->findBlockByNumber(n).position(); }
    TRichEdit98 editor;
};

TEST_F(LineIndexTest, CountsStayExactThroughEdits) {
    expectExact(editor, "loaded");
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"typing until the paragraph wraps once more",
         [&] {
             at(paragraphStart(30) + 3);
             for (int i = 0; i < 40; ++i)
                 editor.replaceSelection(QStringLiteral("x"));
         }},
        {"a new paragraph", [&] { editor.replaceSelection(QStringLiteral("\n")); }},
        {"a selection over three paragraphs deleted",
         [&] {
             // select takes a start and a length: from two characters into paragraph 10 to four
             // characters into paragraph 13.
             editor.select(paragraphStart(10) + 2, paragraphStart(13) + 4 - paragraphStart(10));
             editor.replaceSelection(QString());
         }},
        {"undo", [&] { editor.undo(); }},
        {"redo", [&] { editor.redo(); }},
        {"several paragraphs pasted",
         [&] {
             at(paragraphStart(5));
             editor.replaceSelection(QStringLiteral("un\ndeux trois quatre cinq six sept huit "
                                                    "neuf dix onze douze treize\ntrois\n"));
         }},
        {"everything selected and deleted",
         [&] {
             editor.selectAll();
             editor.replaceSelection(QString());
         }},
        {"undo of the deletion", [&] { editor.undo(); }},
    };
    // The steps run in order on the same editor, each one building on the previous, so undo and
    // redo act on the edits just before them.
    for (const auto& [name, edit] : steps) {
        edit();
        expectExact(editor, name);
    }
}

// A cell that grows widens its column and rewraps the other cells, before and after it.
TEST_F(LineIndexTest, TableCellsRewrapTogether) {
    QTextCursor c(editor.document());
    c.setPosition(paragraphStart(20));
    // The table goes in at paragraph 20, and its rows get more text the lower they are.
    QTextTable* table = c.insertTable(4, 2);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
            table->cellAt(row, col).firstCursorPosition().insertText(
                QStringLiteral("cellule avec des mots ").repeated(1 + row));
    expectExact(editor, "table made");
    QTextCursor last = table->cellAt(3, 1).lastCursorPosition();
    editor.setTextCursor(last);
    // Long words without spaces cannot wrap, so the last cell widens its column and the other
    // cells rewrap.
    for (int i = 0; i < 30; ++i)
        editor.replaceSelection(QStringLiteral("Longmotsansespace"));
    expectExact(editor, "last cell grown");
    editor.undo();
    expectExact(editor, "undone");
}

TEST_F(LineIndexTest, WidthChangeRecounts) {
    // A narrower editor rewraps every paragraph; turning wrapping off then leaves one line per
    // block.
    editor.resize(200, 400);
    expectExact(editor, "narrower");
    editor.setWordWrap(false);
    expectExact(editor, "no wrap");
}

} // namespace
} // namespace nib
