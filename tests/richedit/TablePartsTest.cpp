// A long table is read as parts of a thousand rows that go on from one another: written
// back it is one table again, row after row; a merge down is never cut; the caret goes
// from part to part as from row to row.
#include "tests/support/GuiTest.h"

#include "richedit/EditorDocument.h"
#include "richedit/PartCopy.h"
#include "richedit/PlainText.h"
#include "richedit/TRichEdit98.h"
#include "richedit/TableParts.h"
#include "richedit/rtf/Rtf.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

namespace nib::test {
namespace {

// `rows` rows of two cells; the rows listed in `mergedDown` start a merge of their first
// cell with the row below.
QByteArray longTable(int rows, const std::vector<int>& mergedDown = {}) {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Avant.\\par\n";
    for (int r = 0; r < rows; ++r) {
        const bool first = std::find(mergedDown.begin(), mergedDown.end(), r) != mergedDown.end();
        const bool next =
            std::find(mergedDown.begin(), mergedDown.end(), r - 1) != mergedDown.end();
        rtf += "\\trowd";
        if (first) rtf += "\\clvmgf";
        if (next) rtf += "\\clvmrg";
        rtf += "\\cellx3000\\cellx6000\\pard\\intbl ligne " + QByteArray::number(r) +
               "\\cell valeur " + QByteArray::number(r) + "\\cell\\row\n";
    }
    return rtf + "\\pard Fin.\\par}";
}

std::vector<QTextTable*> topTables(QTextDocument& doc) {
    std::vector<QTextTable*> tables;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) tables.push_back(t);
    return tables;
}

class TablePartsTest : public GuiTest {};

TEST_F(TablePartsTest, ALongTableIsReadInPartsAndWrittenAsOne) {
    EditorDocument doc;
    ASSERT_TRUE(readRtf(longTable(2500), doc));
    const std::vector<QTextTable*> parts = topTables(doc);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->rows(), kRowsPerTablePart);
    EXPECT_EQ(parts[1]->rows(), kRowsPerTablePart);
    EXPECT_EQ(parts[2]->rows(), 500);
    EXPECT_FALSE(continuesTable(*parts[0]));
    EXPECT_TRUE(continuesTable(*parts[1]));
    EXPECT_TRUE(continuesTable(*parts[2]));
    EXPECT_EQ(parts[2]->format().columnWidthConstraints(),
              parts[0]->format().columnWidthConstraints());
    EXPECT_EQ(tableParts(*parts[1]), parts);
    EXPECT_EQ(nextTablePart(*parts[2]), nullptr);
    EXPECT_EQ(previousTablePart(*parts[0]), nullptr);
    EXPECT_TRUE(isTableJoint(doc.findBlock(parts[1]->firstPosition() - 1)));
    EXPECT_FALSE(isTableJoint(doc.findBlock(parts[0]->firstPosition() - 1)))
        << "the paragraph before the table is not a joint";

    const QByteArray written = writeRtf(doc);
    EXPECT_EQ(written.count("\\row"), 2500);
    const QString text = QString::fromLatin1(written);
    // Row after row, no paragraph between the parts.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\\\row\\s*\\\\trowd"))), 2499);

    // Its text is the one table's.
    EditorDocument whole;
    ASSERT_TRUE(readRtf(longTable(2500), whole, {}, LongTables::Whole));
    EXPECT_EQ(topTables(whole).size(), 1u);
    EXPECT_EQ(documentPlainText(doc), documentPlainText(whole));

    // Copies hold the parts and say so: their counts leave the joints out too.
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    const auto copy = documentOfPart(all);
    EXPECT_EQ(tableJointsBefore(*copy, copy->characterCount()), 2);
    EditorDocument pasted;
    QTextCursor at(&pasted);
    insertPart(at, *copy);
    EXPECT_EQ(tableJointsBefore(pasted, pasted.characterCount()), 2);

    EditorDocument again;
    ASSERT_TRUE(readRtf(written, again));
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
    EXPECT_EQ(topTables(again).size(), 3u);
}

TEST_F(TablePartsTest, ShortTablesAndMergesDownStayWhole) {
    EditorDocument one;
    ASSERT_TRUE(readRtf(longTable(kRowsPerTablePart), one));
    EXPECT_EQ(topTables(one).size(), 1u);

    // The 1000th row merges down into the 1001st, which merges into the 1002nd: the part
    // ends after the first row that merges with none below, the 1003rd.
    EditorDocument merged;
    ASSERT_TRUE(readRtf(longTable(1500, {kRowsPerTablePart - 1, kRowsPerTablePart}), merged));
    const std::vector<QTextTable*> parts = topTables(merged);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->rows(), kRowsPerTablePart + 3);
    const QTextTableCell cell = parts[0]->cellAt(kRowsPerTablePart - 1, 0);
    EXPECT_EQ(cell.rowSpan(), 3);
}

// Shapes at the parts' edges: what is written from the parts is what the whole table gives.
TEST_F(TablePartsTest, PartsWriteWhatTheWholeTableWrites) {
    const auto rows = [](int n, const std::function<QByteArray(int)>& row) {
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
        for (int r = 0; r < n; ++r)
            rtf += row(r);
        return rtf + "}";
    };
    const QByteArray plain = "\\trowd\\cellx3000\\cellx6000\\pard\\intbl a\\cell b\\cell\\row\n";
    const std::vector<std::pair<const char*, QByteArray>> shapes = {
        {"nested tables about the edge",
         rows(1200,
              [&](int r) -> QByteArray {
                  if (r < 995 || r > 1005) return plain;
                  return "\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\itap2 n\\nestcell"
                         "{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}{\\nonesttables\\par}"
                         "\\pard\\intbl\\itap1 a\\cell b\\cell\\row\n";
              })},
        {"merges down of two rows in three",
         rows(2200,
              [](int r) -> QByteArray {
                  const char* merge = r % 3 == 0 ? "\\clvmgf" : r % 3 == 1 ? "\\clvmrg" : "";
                  return QByteArray("\\trowd") + merge +
                         "\\cellx3000\\cellx6000\\pard\\intbl a\\cell b\\cell\\row\n";
              })},
        {"one merge down the whole table",
         rows(3000,
              [](int r) -> QByteArray {
                  return r ? "\\trowd\\clvmrg\\cellx3000\\pard\\intbl\\cell\\row\n"
                           : "\\trowd\\clvmgf\\cellx3000\\pard\\intbl a\\cell\\row\n";
              })},
        {"a paragraph between rows", rows(3000,
                                          [&](int r) -> QByteArray {
                                              return r == 1000 ? "\\pard entre\\par\n" + plain
                                                               : plain;
                                          })},
        {"tables three deep",
         rows(1500,
              [](int) -> QByteArray {
                  return "\\pard\\intbl\\itap3 d\\nestcell{\\*\\nesttableprops\\trowd\\cellx500"
                         "\\nestrow}\\pard\\intbl\\itap2 c\\nestcell{\\*\\nesttableprops\\trowd"
                         "\\cellx1000\\nestrow}\\pard\\intbl\\itap1 "
                         "a\\cell\\trowd\\cellx3000\\row\n";
              })},
        {"no end to the last row", rows(1100, [&](int) { return plain; }).chopped(1) + "x\\cell"},
    };
    for (const auto& [name, rtf] : shapes) {
        SCOPED_TRACE(name);
        EditorDocument parts;
        EditorDocument whole;
        ASSERT_TRUE(readRtf(rtf, parts));
        ASSERT_TRUE(readRtf(rtf, whole, {}, LongTables::Whole));
        // Only a merge down the whole length keeps a table whole.
        if (std::string_view(name) == "one merge down the whole table")
            EXPECT_EQ(topTables(parts).size(), topTables(whole).size());
        else
            EXPECT_GT(topTables(parts).size(), topTables(whole).size());
        EXPECT_EQ(writeRtf(parts), writeRtf(whole));
        EXPECT_EQ(documentPlainText(parts), documentPlainText(whole));
    }
}

class TablePartsCaret : public GuiTest {
protected:
    TablePartsCaret() {
        editor.resize(600, 400);
        editor.show();
        editor.streamIn(longTable(1200), StreamFormat::Rtf, false);
        const std::vector<QTextTable*> tables = topTables(*editor.document());
        if (tables.size() == 2) {
            first = tables[0];
            second = tables[1];
        }
    }
    void caretAt(int position) {
        QTextCursor c(editor.document());
        c.setPosition(position);
        editor.setTextCursor(c);
    }
    // Row, column and offset in the cell of the caret, in the part it is in.
    struct Place {
        const QTextTable* part;
        int row, column, offset;
        bool operator==(const Place&) const = default;
    };
    Place place() {
        const QTextCursor c = editor.textCursor();
        const QTextTable* t = c.currentTable();
        if (!t) return {nullptr, -1, -1, -1};
        const QTextTableCell cell = t->cellAt(c);
        return {t, cell.row(), cell.column(), c.position() - cell.firstPosition()};
    }
    TRichEdit98 editor;
    QTextTable* first = nullptr;
    QTextTable* second = nullptr;
};

TEST_F(TablePartsCaret, GoesFromPartToPartAsFromRowToRow) {
    ASSERT_NE(second, nullptr) << "the table was read in two parts";
    const int lastRow = first->rows() - 1;
    const QTextTableCell valeur = first->cellAt(lastRow, 1);

    caretAt(valeur.firstPosition() + 3);
    QTest::keyClick(&editor, Qt::Key_Down);
    EXPECT_EQ(place(), (Place{second, 0, 1, 3}));
    QTest::keyClick(&editor, Qt::Key_Up);
    EXPECT_EQ(place(), (Place{first, lastRow, 1, 3}));

    caretAt(valeur.lastPosition());
    QTest::keyClick(&editor, Qt::Key_Right);
    EXPECT_EQ(place(), (Place{second, 0, 0, 0}));
    QTest::keyClick(&editor, Qt::Key_Left);
    EXPECT_EQ(editor.textCursor().position(), valeur.lastPosition());

    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(place(), (Place{second, 0, 0, 0}));
    EXPECT_EQ(first->rows(), lastRow + 1) << "no row added at the part's end";
    QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(place(), (Place{first, lastRow, 1, 0}));

    // A selection grows over the joint, from its anchor, into the next part (Qt takes a
    // selection over two tables to their ends).
    caretAt(valeur.firstPosition());
    QTest::keyClick(&editor, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(editor.textCursor().anchor(), valeur.firstPosition());
    EXPECT_GT(editor.textCursor().position(), second->firstPosition());
    EXPECT_FALSE(isTableJoint(editor.textCursor().block()));
}

} // namespace
} // namespace nib::test
