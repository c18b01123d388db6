// A long selection given a format in one pass: the same formats as Qt's own merge, one undo
// step that brings every run back, even after later edits were made and undone.
#include "richedit/FormatSweep.h"
#include "tests/support/GuiTest.h"

#include <private/qtextdocument_p.h>

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <vector>

namespace nib::test {
namespace {

constexpr int kParagraphs = 6000;

// Paragraphs of short runs in turning formats, with a table, a list and links among them.
void fill(QTextDocument& doc) {
    QTextCursor c(&doc);
    for (int p = 0; p < kParagraphs; ++p) {
        if (p == 1000) {
            QTextTable* t = c.insertTable(3, 2);
            for (int cell = 0; cell < 6; ++cell)
                t->cellAt(cell / 2, cell % 2)
                    .firstCursorPosition()
                    .insertText(QStringLiteral("case %1").arg(cell));
            c.movePosition(QTextCursor::End);
        }
        if (p == 2000) c.createList(QTextListFormat::ListDecimal);
        for (int r = 0; r < 6; ++r) {
            QTextCharFormat f;
            if ((p + r) % 2) f.setFontWeight(QFont::Bold);
            if ((p + r) % 3 == 0) f.setFontItalic(true);
            if ((p + r) % 5 == 0) f.setForeground(QColor(0, 0, 200));
            if ((p + r) % 7 == 0) {
                f.setAnchor(true);
                f.setAnchorHref(QStringLiteral("https://exemple.fr/%1").arg(p));
            }
            f.setFontPointSize(10 + (p + r) % 4);
            c.insertText(QStringLiteral("mot%1 ").arg(r), f);
        }
        if (p + 1 < kParagraphs) c.insertBlock();
    }
    doc.clearUndoRedoStacks();
    doc.documentLayout(); // which the document's signals of change wait for
}

// Each character's format, the paragraph marks' and table borders' included.
std::vector<QTextCharFormat> formats(const QTextDocument& doc) {
    const QTextDocumentPrivate* d = QTextDocumentPrivate::get(&doc);
    std::vector<QTextCharFormat> all;
    all.reserve(static_cast<std::size_t>(d->length()));
    for (auto it = d->begin(); it != d->end(); ++it) {
        const QTextCharFormat f = d->formatCollection()->charFormat(it->format);
        all.insert(all.end(), it->size_array[0], f);
    }
    all.push_back(doc.begin().charFormat());
    return all;
}

struct Case {
    const char* name;
    int start; // -1: the document's end
    int end;   // -1: the document's end
};

class FormatSweep : public GuiTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FormatSweep, GivesQtsFormatsAndTakesThemBackInOneStep) {
    QTextDocument swept;
    QTextDocument merged;
    fill(swept);
    fill(merged);
    const std::vector<QTextCharFormat> before = formats(swept);
    ASSERT_EQ(before.size(), formats(merged).size());
    ASSERT_GT(swept.characterCount(), kSweepChars * 3 / 2);

    const auto select = [](QTextDocument& doc, const Case& c) {
        QTextCursor cursor(&doc);
        const int last = doc.characterCount() - 1;
        cursor.setPosition(c.start < 0 ? last : c.start);
        cursor.setPosition(c.end < 0 ? last : c.end, QTextCursor::KeepAnchor);
        return cursor;
    };
    QTextCharFormat change;
    change.setFontWeight(QFont::Bold);
    change.setFontItalic(true);
    change.setForeground(QColor(200, 0, 0));
    change.setFontPointSize(12); // many neighbouring runs then look alike and may be joined

    swept.setModified(false);
    QSignalSpy changes(&swept, &QTextDocument::contentsChange);
    QTextCursor s = select(swept, GetParam());
    s.beginEditBlock();
    ASSERT_TRUE(sweepCharFormat(s, change));
    s.endEditBlock();
    QTextCursor m = select(merged, GetParam());
    m.mergeCharFormat(change);

    const std::vector<QTextCharFormat> after = formats(merged);
    EXPECT_TRUE(formats(swept) == after);
    // A few undo records (the ends of the selection merged by Qt), not one per run.
    EXPECT_LT(swept.availableUndoSteps(), 6);
    EXPECT_TRUE(swept.isModified());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_LE(changes[0][0].toInt(), s.selectionStart());
    EXPECT_GE(changes[0][0].toInt() + changes[0][2].toInt(), s.selectionEnd());

    // What is laid out shows the new formats.
    swept.documentLayout()->documentSize();
    merged.documentLayout()->documentSize();
    for (int n : {0, 1500, 2999})
        EXPECT_EQ(swept.findBlockByNumber(n).layout()->boundingRect(),
                  merged.findBlockByNumber(n).layout()->boundingRect());

    // Edits made and undone in between leave the runs cut and joined otherwise.
    QTextCursor edit(&swept);
    int edits = 0;
    for (int at = s.selectionStart() + 1000; at < s.selectionEnd() - 100; at += 7919, edits += 2) {
        edit.setPosition(at);
        edit.insertText(QStringLiteral("ajout"));
        edit.setPosition(at - 40);
        edit.setPosition(at + 3, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
    }
    for (int i = 0; i < edits; ++i)
        swept.undo();
    EXPECT_TRUE(formats(swept) == after);

    swept.undo();
    EXPECT_TRUE(formats(swept) == before);
    EXPECT_FALSE(swept.isModified());
    swept.redo();
    EXPECT_TRUE(formats(swept) == after);
    swept.undo();
    EXPECT_TRUE(formats(swept) == before);
}

INSTANTIATE_TEST_SUITE_P(Selections, FormatSweep,
                         ::testing::Values(Case{"All", 0, -1}, Case{"WithinRuns", 13, 150011},
                                           Case{"FromTheStart", 0, 120003},
                                           Case{"ToTheEnd", 7, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

using FormatSweepLimits = GuiTest;

TEST_F(FormatSweepLimits, ShortSelectionsAndTableCellsAreLeftToQt) {
    QTextDocument doc;
    fill(doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCursor c(&doc);
    c.setPosition(10);
    c.setPosition(10 + kSweepChars - 1, QTextCursor::KeepAnchor);
    EXPECT_FALSE(sweepCharFormat(c, bold));

    QTextTable* t = nullptr;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        t = t ? t : qobject_cast<QTextTable*>(f);
    ASSERT_NE(t, nullptr);
    c.setPosition(t->cellAt(0, 0).firstPosition());
    c.setPosition(t->cellAt(2, 1).firstPosition(), QTextCursor::KeepAnchor);
    EXPECT_FALSE(sweepCharFormat(c, bold));
    EXPECT_EQ(doc.availableUndoSteps(), 0);
}

} // namespace
} // namespace nib::test
