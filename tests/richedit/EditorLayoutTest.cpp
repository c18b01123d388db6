// The editor's layout lays out only the paragraphs an edit touches: after every kind of
// edit, each paragraph must stand exactly where Qt's own layout of the same document puts
// it, line by line, before and after the pass that runs once typing pauses.
#include "tests/support/GuiTest.h"

#include "richedit/EditorLayout.h"
#include "richedit/TRichEdit98.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace nib::test {
namespace {

// Returns count numbered words, each followed by a space; for example, words(3) is "mot0 mot1 mot2
// ".
QString words(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("mot%1 ").arg(i);
    return text;
}

// Differences between the editor's layout and Qt's own layout of a copy of the document.
// Tables may wait for the pass after typing (they are placed again before being drawn).
std::string differences(TRichEdit98& editor, bool withTables = true) {
    // The copy is given the editor document's default font, text option, margin, indent width,
    // paint device and page size, so that Qt's own layout of the copy works under the same
    // conditions. It is then compared block by block; an empty result means no difference was
    // found.
    QTextDocument* doc = editor.document();
    std::unique_ptr<QTextDocument> copy(doc->clone());
    copy->setDefaultFont(doc->defaultFont());
    copy->setDefaultTextOption(doc->defaultTextOption());
    copy->setDocumentMargin(doc->documentMargin());
    copy->setIndentWidth(doc->indentWidth());
    // With the same paint device, both layouts measure fonts alike, so any difference comes from
    // the layout code.
    copy->documentLayout()->setPaintDevice(doc->documentLayout()->paintDevice());
    copy->setPageSize(doc->pageSize());
    QAbstractTextDocumentLayout* ref = copy->documentLayout();
    QString out;
    if (ref->documentSize() != doc->documentLayout()->documentSize())
        out += QStringLiteral("size ");
    QTextBlock a = doc->begin();
    QTextBlock b = copy->begin();
    // Blocks are paired by order. Each block reports only its first kind of difference, "place" or
    // "lines"; otherwise every line whose position, width or text span differs is listed. The scan
    // stops once the report nears 400 characters.
    for (; a.isValid() && b.isValid() && out.size() < 400; a = a.next(), b = b.next()) {
        const QString at = QStringLiteral("block %1: ").arg(a.blockNumber());
        // With withTables false, blocks whose frame is not the root frame, such as table cells,
        // are skipped.
        if (!withTables && doc->frameAt(a.position()) != doc->rootFrame()) continue;
        if (ref->blockBoundingRect(b) != doc->documentLayout()->blockBoundingRect(a)) {
            out += at + QStringLiteral("place ");
            continue;
        }
        const QTextLayout* la = a.layout();
        const QTextLayout* lb = b.layout();
        if (la->lineCount() != lb->lineCount()) {
            out += at + QStringLiteral("lines ");
            continue;
        }
        for (int i = 0; i < la->lineCount(); ++i) {
            const QTextLine x = la->lineAt(i);
            const QTextLine y = lb->lineAt(i);
            if (x.position() != y.position() || x.width() != y.width() ||
                x.textStart() != y.textStart() || x.textLength() != y.textLength())
                out += at + QStringLiteral("line %1 ").arg(i);
        }
    }
    // "..." marks a report that was cut short; a difference in block counts is added only when the
    // report was not cut.
    if (out.size() >= 400) return (out + QStringLiteral("...")).toStdString();
    if (a.isValid() || b.isValid()) out += QStringLiteral("count ");
    return out.toStdString();
}

// Paragraphs of every shape the editor lays out itself, and a table it leaves to Qt (as
// it leaves the paragraphs above to Qt when their height changes).
void fill(QTextDocument& doc, bool withTable) {
    // Lays out the blocks as the edits address them. Block 0 is "premier" with 30 words, and
    // blocks 1 to 6 are plain with 5, 12, 19, 26, 33 and 40 words. Then come 7 with margins, 8
    // indented, 9 centred, 10 to 13 with the four line-height kinds, 14 right to left, 15 with
    // tabs, 16 and 17 as list items, and 18 plain. The table, if any, follows, with two plain
    // paragraphs after it.
    QTextCursor c(&doc);
    QTextBlockFormat plain;
    c.setBlockFormat(plain);
    c.insertText(QStringLiteral("premier ") + words(30));
    const auto paragraph = [&](const QTextBlockFormat& f, const QString& text) {
        c.insertBlock(f);
        c.insertText(text);
    };
    for (int i = 0; i < 6; ++i)
        paragraph(plain, words(5 + 7 * i));
    QTextBlockFormat margins;
    margins.setLeftMargin(30);
    margins.setRightMargin(45);
    margins.setTopMargin(8);
    margins.setBottomMargin(12);
    margins.setTextIndent(25);
    paragraph(margins, words(40));
    QTextBlockFormat indented;
    indented.setIndent(2);
    indented.setTextIndent(-15);
    paragraph(indented, words(25));
    QTextBlockFormat centered;
    centered.setAlignment(Qt::AlignHCenter);
    paragraph(centered, words(20));
    for (const auto type :
         {QTextBlockFormat::ProportionalHeight, QTextBlockFormat::FixedHeight,
          QTextBlockFormat::MinimumHeight, QTextBlockFormat::LineDistanceHeight}) {
        QTextBlockFormat spaced;
        // Proportional height takes a percentage, 150; the other three kinds take a length of 22.
        spaced.setLineHeight(type == QTextBlockFormat::ProportionalHeight ? 150 : 22, type);
        paragraph(spaced, words(30));
    }
    paragraph(plain, QStringLiteral("שלום עולם ") + words(20));
    paragraph(plain, QStringLiteral("a\tb\tc ") + words(10));
    c.insertBlock(plain);
    // insertList turns the new block 16 into the first item of a decimal list, and the next
    // insertBlock continues that list into block 17.
    c.insertList(QTextListFormat::ListDecimal);
    c.insertText(words(15));
    c.insertBlock();
    c.insertText(words(3));
    c.insertBlock(plain);
    c.setBlockFormat(plain);
    c.insertText(words(12));
    if (withTable) {
        QTextTableFormat columns;
        // Fixed column widths of 160 and 120 keep the cells' line breaks independent of the view's
        // width.
        columns.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 160),
                                           QTextLength(QTextLength::FixedLength, 120)});
        c.insertTable(2, 2, columns);
        c.insertText(words(6));
        c.movePosition(QTextCursor::NextCell);
        c.insertText(QStringLiteral("court"));
    }
    // Moving to End leaves the table, so the last two paragraphs follow it in the root frame.
    c.movePosition(QTextCursor::End);
    paragraph(plain, words(18));
    paragraph(plain, words(9));
}

// The parameter chooses whether the fixture's document contains the table. SetUp gives the editor
// a fixed size and shows it, so that the view width fixes the line breaks. It then fills the
// document and requires the editor's layout to match Qt's before any edit.
class EditorLayoutTest : public GuiTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        editor.resize(520, 400);
        editor.show();
        fill(*editor.document(), GetParam());
        // The size itself is unused; the call is made for its effect on the layout before pending
        // events run.
        editor.document()->documentLayout()->documentSize();
        processEvents();
        ASSERT_EQ(differences(editor), std::string());
    }
    // The cast assumes the editor's document uses an EditorLayout; nothing checks this.
    EditorLayout& layout() {
        return *static_cast<EditorLayout*>(editor.document()->documentLayout());
    }
    // The cursor starts at the block and moves offset characters, which can carry it past the
    // block's end into the next one.
    QTextCursor at(int block, int offset = 0) {
        QTextCursor c(editor.document()->findBlockByNumber(block));
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, offset);
        return c;
    }

public:
    TRichEdit98 editor;
};

// An action, plus the block and offset where at() places the cursor it receives; some actions
// ignore that cursor and build their own.
struct Edit {
    const char* name;
    std::function<void(EditorLayoutTest&, QTextCursor)> apply;
    int block;
    int offset;
};

// A letter typed so many times, one change each.
std::function<void(EditorLayoutTest&, QTextCursor)> keys(const char* letter, int times) {
    // Each letter is a separate insertText, so the layout receives one change per letter instead
    // of one change for the whole string.
    return [=](EditorLayoutTest&, QTextCursor c) {
        for (int i = 0; i < times; ++i)
            c.insertText(QString::fromLatin1(letter));
    };
}

// The edits build on one another: each block number refers to the document as the earlier edits
// left it. After each edit and its events, blocks outside tables must already match Qt. After
// settle, nothing may be pending and tables must match as well.
TEST_P(EditorLayoutTest, EveryEditIsLaidOutAsQtWould) {
    const std::vector<Edit> edits = {
        {"letter at a paragraph's start", [](auto&, QTextCursor c) { c.insertText("x"); }, 1, 0},
        {"letters until the line breaks", keys("y", 40), 2, 3},
        {"a word that wraps", [](auto&, QTextCursor c) { c.insertText(words(6)); }, 3, 0},
        {"new paragraph", [](auto&, QTextCursor c) { c.insertBlock(); }, 4, 10},
        {"paragraphs joined", [](auto&, QTextCursor c) { c.deletePreviousChar(); }, 5, 0},
        {"lines removed",
         [](auto&, QTextCursor c) {
             c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         },
         6, 4},
        {"margins and indent", [](auto&, QTextCursor c) { c.insertText(words(8)); }, 7, 2},
        {"indent", [](auto&, QTextCursor c) { c.insertText(words(8)); }, 8, 0},
        {"centered", [](auto&, QTextCursor c) { c.insertText(words(8)); }, 9, 5},
        {"line heights",
         [](auto&, QTextCursor c) {
             for (int b = 0; b < 4; ++b) {
                 c.insertText(words(7));
                 c.movePosition(QTextCursor::NextBlock);
             }
         },
         10, 0},
        {"right to left", [](auto&, QTextCursor c) { c.insertText("abc "); }, 14, 0},
        {"tabs", [](auto&, QTextCursor c) { c.insertText(words(9)); }, 15, 2},
        {"list item", [](auto&, QTextCursor c) { c.insertText(words(9)); }, 16, 0},
        {"before the table", [](auto&, QTextCursor c) { c.insertText(words(12)); }, 18, 1},
        {"in the table", [](auto&, QTextCursor c) { c.insertText(words(12)); }, 19, 0},
        {"a letter in a cell", [](auto&, QTextCursor c) { c.insertText("x"); }, 20, 2},
        {"letters in a cell until its line breaks", keys("w", 30), 20, 5},
        {"a letter out of a cell", [](auto&, QTextCursor c) { c.deleteChar(); }, 20, 0},
        {"after the table",
         [](auto& t, QTextCursor) {
             // End followed by PreviousBlock lands on the second-to-last paragraph, below the
             // table when there is one.
             QTextCursor c(t.editor.document());
             c.movePosition(QTextCursor::End);
             c.movePosition(QTextCursor::PreviousBlock);
             c.insertText(words(12));
         },
         0, 0},
        {"larger letters",
         [](auto&, QTextCursor c) {
             // Selects the first word; a 30-point size changes the line's metrics, not only its
             // look.
             c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
             QTextCharFormat big;
             big.setFontPointSize(30);
             c.mergeCharFormat(big);
         },
         1, 0},
        {"paragraph format",
         [](auto&, QTextCursor c) {
             QTextBlockFormat f = c.blockFormat();
             f.setLeftMargin(60);
             f.setTopMargin(20);
             c.setBlockFormat(f);
         },
         2, 0},
        {"selection over paragraphs",
         [](auto&, QTextCursor c) {
             // The selection from offset 5 of block 3 runs two blocks down; typing over it joins
             // those paragraphs into one.
             c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 2);
             c.insertText("z");
         },
         3, 5},
        {"a link appears",
         [](auto&, QTextCursor c) { c.insertText("voir https://exemple.fr/page "); }, 4, 0},
        {"new first paragraph", [](auto&, QTextCursor c) { c.insertBlock(); }, 0, 0},
        {"typing in it", [](auto&, QTextCursor c) { c.insertText(words(3)); }, 0, 0},
        {"undo", [](auto& t, QTextCursor) { t.editor.document()->undo(); }, 0, 0},
        {"undo again", [](auto& t, QTextCursor) { t.editor.document()->undo(); }, 0, 0},
        {"redo", [](auto& t, QTextCursor) { t.editor.document()->redo(); }, 0, 0},
        {"zoomed", [](auto& t, QTextCursor) { t.editor.setZoom(150); }, 0, 0},
        {"zoomed typing", [](auto&, QTextCursor c) { c.insertText(words(10)); }, 1, 0},
        {"zoomed new paragraph", [](auto&, QTextCursor c) { c.insertBlock(); }, 2, 3},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        e.apply(*this, at(e.block, e.offset));
        processEvents();
        EXPECT_EQ(differences(editor, false), std::string()) << "before the pause";
        layout().settle();
        EXPECT_FALSE(layout().pending());
        EXPECT_EQ(differences(editor), std::string()) << "after the pause";
    }
}

TEST_P(EditorLayoutTest, MovedParagraphsArePlacedAgainOnceTypingPauses) {
    // Several edits above one another, each moving what lies below, before any pause.
    for (int block : {6, 3, 5, 1}) {
        // Each pass adds words and a new paragraph, shifting every paragraph below it, and no
        // settle runs between the passes.
        at(block, 2).insertText(words(9));
        at(block + 1, 0).insertBlock();
    }
    EXPECT_EQ(differences(editor, false), std::string());
    // A click below the edits finds the place Qt's pass gives it.
    const QTextBlock target = editor.document()->findBlockByNumber(12);
    // A hit test at the centre of block 12's rectangle must find block 12, so hit testing agrees
    // with the rectangles reported for the moved blocks.
    const QRectF box = editor.document()->documentLayout()->blockBoundingRect(target);
    const int hit = editor.document()->documentLayout()->hitTest(box.center(), Qt::FuzzyHit);
    EXPECT_EQ(editor.document()->findBlock(hit).blockNumber(), 12);
    // Drawing what lies below places everything (a table included) first.
    at(2, 0).insertText(words(12));
    QImage page(200, 200, QImage::Format_RGB32);
    QPainter painter(&page);
    QAbstractTextDocumentLayout::PaintContext everything;
    // A clip 1000 wide and 1e6 tall covers the whole document, so drawing must first place every
    // block, tables included.
    everything.clip = QRectF(0, 0, 1000, 1e6);
    layout().draw(&painter, everything);
    EXPECT_FALSE(layout().pending());
    EXPECT_EQ(differences(editor), std::string());
    at(2, 0).insertBlock();
    // With no explicit settle this time, the pass must run by itself within five times kSettleMs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !layout().pending(); }, EditorLayout::kSettleMs * 5));
    EXPECT_EQ(differences(editor), std::string());
}

// Paragraphs added below the fixture's until a change over all of them is laid out in steps;
// the view is then scrolled a little way down and drawn.
void lengthen(TRichEdit98& editor) {
    // Adds 12-word paragraphs until the document exceeds kStepChars by 1000 characters, so a
    // change covering all of it cannot be laid out in one step. The view is then scrolled to 1/40
    // of its range, and repaint draws it at once.
    QTextDocument* doc = editor.document();
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    while (doc->characterCount() < EditorLayout::kStepChars + 1000) {
        end.insertBlock();
        end.insertText(words(12));
    }
    doc->documentLayout()->documentSize();
    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum() / 40);
    QCoreApplication::processEvents();
    editor.viewport()->repaint();
}

// Select all and the other weight, as the bold button does.
void toggleBold(TRichEdit98& editor) {
    // Only the weight is applied, because the mask holds CFM_BOLD alone. The weight becomes bold
    // unless the selection's styles already have fsBold, in which case it becomes 0.
    editor.selectAll();
    CharFormat bold;
    bold.mask = CFM_BOLD;
    bold.styles = (editor.selCharFormat().styles & fsBold) ? 0u : unsigned(fsBold);
    editor.setSelCharFormat(bold);
}

TEST_P(EditorLayoutTest, NewFormatsOverALargePartAreLaidOutInSteps) {
    lengthen(editor);
    QScrollBar* bar = editor.verticalScrollBar();
    const int shownAt = bar->value();
    ASSERT_GT(shownAt, 0);

    toggleBold(editor);
    // The test takes a status of 100 as all steps done; right after the toggle, steps must still
    // remain.
    EXPECT_LT(layout().layoutStatus(), 100);
    // The caret at the end and the selection's repaint are placed without laying out
    // everything above them, and so is what is on screen.
    EXPECT_TRUE(editor.cursorRect().isValid());
    // The root frame must already reach past the scroll position, so the view can keep its place
    // while the steps run.
    EXPECT_GT(layout().frameBoundingRect(editor.document()->rootFrame()).height(), shownAt);
    editor.viewport()->repaint();
    EXPECT_LT(layout().layoutStatus(), 100);
    processEvents();
    EXPECT_EQ(bar->value(), shownAt) << "the view kept its place";
    // Waits up to 10 s for the steps to finish before comparing the full layout with Qt's.
    EXPECT_TRUE(QTest::qWaitFor([&] { return layout().layoutStatus() == 100; }, 10000));
    EXPECT_EQ(differences(editor), std::string()) << "once the steps ended";

    // Undo (the key) puts the caret back at the end, where select all left it, and so does
    // redo (the command); the view stays.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_LT(layout().layoutStatus(), 100);
    // characterCount() - 1 is the last cursor position, where select all left the caret.
    EXPECT_EQ(editor.textCursor().position(), editor.document()->characterCount() - 1);
    processEvents();
    EXPECT_EQ(bar->value(), shownAt) << "the view kept its place after the undo";
    EXPECT_EQ(differences(editor), std::string()) << "the undo";
    editor.redo();
    EXPECT_LT(layout().layoutStatus(), 100);
    processEvents();
    EXPECT_EQ(bar->value(), shownAt) << "the view kept its place after the redo";
    EXPECT_EQ(differences(editor), std::string()) << "the redo";
    // Keys after the steps are laid out as before.
    at(1, 0).insertText(QStringLiteral("y"));
    // The key is typed after the steps have ended and checked at once, with tables, without any
    // settle.
    EXPECT_EQ(differences(editor), std::string()) << "a key after the steps";
}

TEST_P(EditorLayoutTest, AnEditWhileTheStepsRunIsLaidOutWithThem) {
    lengthen(editor);
    // Returns a cursor at viewport point (20, 20), which is the text currently on screen after
    // lengthen's scroll.
    const auto inView = [this] { return editor.cursorForPosition(QPoint(20, 20)); };
    const std::vector<Edit> edits = {
        {"a key at the top, the view lower down",
         [](auto&, QTextCursor c) { c.insertText(QStringLiteral("x")); }, 0, 1},
        {"a key on screen", [&](auto&, QTextCursor) { inView().insertText("x"); }, 0, 0},
        {"a new paragraph on screen", [&](auto&, QTextCursor) { inView().insertBlock(); }, 0, 0},
        {"a word deleted on screen",
         [&](auto&, QTextCursor) {
             QTextCursor c = inView();
             c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         },
         0, 0},
        {"a new paragraph at the end",
         [](auto& t, QTextCursor) {
             QTextCursor c(t.editor.document());
             c.movePosition(QTextCursor::End);
             c.insertBlock();
             c.insertText(QStringLiteral("fin"));
         },
         0, 0},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        // Each edit starts a fresh toggle so that it lands while the steps are still running; the
        // comparison right after includes tables.
        toggleBold(editor);
        ASSERT_LT(layout().layoutStatus(), 100);
        e.apply(*this, at(e.block, e.offset));
        EXPECT_EQ(differences(editor), std::string());
    }
    // Qt lays a document just read out in steps too.
    editor.setPlainText(editor.toPlainText());
    ASSERT_LT(layout().layoutStatus(), 100);
    // The key lands while Qt's own steps for the newly read text are still running.
    at(0, 1).insertText(QStringLiteral("x"));
    EXPECT_EQ(differences(editor), std::string()) << "a key after reading";
}

TEST_P(EditorLayoutTest, NewFormatsOfTheSameMetricsLayOutTheParagraphWhereItStands) {
    QTextCharFormat wave;
    wave.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    wave.setUnderlineColor(Qt::red);
    QTextCharFormat large;
    large.setFontPointSize(30);
    QTextDocument* doc = editor.document();
    // Every paragraph that has lines: in the main flow, in a list, and in the table's cells.
    int laidOut = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        SCOPED_TRACE(b.blockNumber());
        // Empty paragraphs still get a range one character long; blocks where the in-place
        // reformat is refused are skipped.
        const int length = std::max(1, b.length() - 1);
        if (!layout().reformatInPlace(b, {{0, length, wave}})) continue;
        ++laidOut;
        // An accepted in-place reformat leaves exactly the one given format range and a laid-out
        // paragraph.
        EXPECT_EQ(b.layout()->formats().size(), 1);
        EXPECT_GT(b.layout()->lineCount(), 0);
    }
    // More than half of the blocks must take the reformat in place, so a refusal for every block
    // cannot pass.
    EXPECT_GT(laidOut, doc->blockCount() / 2);
    EXPECT_EQ(differences(editor), std::string()) << "underlines";
    // A taller font changes the paragraph's height: it is left to the pass that places
    // the paragraphs below it, its formats set.
    const QTextBlock first = doc->begin();
    const qreal height = layout().blockBoundingRect(first).height();
    // A 30-point font changes the paragraph's height, so the in-place reformat must refuse, yet
    // the format range is still set.
    EXPECT_FALSE(layout().reformatInPlace(first, {{0, 4, large}}));
    EXPECT_EQ(first.layout()->formats().size(), 1);
    // Marking the paragraph dirty and settling makes the regular pass lay it out. The paragraph
    // must then be taller, and the next block must start at or below its bottom.
    doc->markContentsDirty(first.position(), first.length());
    layout().settle();
    const QRectF taller = layout().blockBoundingRect(first);
    EXPECT_GT(taller.height(), height);
    EXPECT_GE(layout().blockBoundingRect(first.next()).top(), taller.bottom());
}

// Runs every test of the suite twice, once with the table and once without it.
INSTANTIATE_TEST_SUITE_P(WithTable, EditorLayoutTest, ::testing::Bool());

} // namespace
} // namespace nib::test
