// Tables: "Insérer un tableau", the context menu's commands inside a table, and tables
// built with them going through RTF.
#include "editing/TableCommands.h"
#include "richedit/TableParts.h"
#include "richedit/rtf/Rtf.h"
#include "tests/editing/EditingFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

namespace nib::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class TableTest : public EditingTest {
protected:
    // A rows x columns table made by the command, each cell holding "row,column".
    QTextTable& table(int rows, int columns) {
        TRichEdit98& e = document(QStringLiteral("avant"));
        e.setSelStart(5);
        TableSize size;
        size.rows = rows;
        size.columns = columns;
        Answer a;
        a.table = size;
        prompter().then(a);
        form->InsrerTableau1->trigger();
        QTextTable* t = tableAtCaret(e);
        EXPECT_NE(t, nullptr);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                t->cellAt(r, c).firstCursorPosition().insertText(
                    QStringLiteral("%1,%2").arg(r).arg(c));
        return *t;
    }
    void caretIn(QTextTable& t, int row, int column) {
        editor().setTextCursor(t.cellAt(row, column).firstCursorPosition());
    }
    // Selects the cells from one corner to the other.
    void selectCells(QTextTable& t, int row, int column, int lastRow, int lastColumn) {
        QTextCursor c = t.cellAt(row, column).firstCursorPosition();
        c.setPosition(t.cellAt(lastRow, lastColumn).firstCursorPosition().position(),
                      QTextCursor::KeepAnchor);
        editor().setTextCursor(c);
    }
    TRichEdit98& editor() { return *form->activeEditor(); }
    static QString text(QTextTable& t, int row, int column) {
        QTextCursor c = t.cellAt(row, column).firstCursorPosition();
        c.setPosition(t.cellAt(row, column).lastCursorPosition().position(),
                      QTextCursor::KeepAnchor);
        return c.selectedText();
    }
    // The table's shape: each row's cells as "text" or "text[rows x columns]" when merged.
    static QStringList shape(QTextTable& t) {
        QStringList rows;
        for (int r = 0; r < t.rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < t.columns(); ++c) {
                const QTextTableCell cell = t.cellAt(r, c);
                if (cell.row() != r || cell.column() != c) {
                    cells << QStringLiteral("-");
                    continue;
                }
                QString s = text(t, r, c);
                if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                    s += QStringLiteral("[%1x%2]").arg(cell.rowSpan()).arg(cell.columnSpan());
                cells << s;
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

TEST_F(TableTest, InsertAsksRowsAndColumnsAndCancelInsertsNothing) {
    TRichEdit98& e = document(QStringLiteral("texte"));
    e.setSelStart(5);
    prompter().then(Answer::cancel());
    form->InsrerTableau1->trigger();
    EXPECT_EQ(tableAtCaret(e), nullptr);
    EXPECT_EQ(e.toPlainText(), QStringLiteral("texte"));
    ASSERT_EQ(prompter().asked.size(), 1u);
    EXPECT_EQ(prompter().asked[0].kind, QStringLiteral("table"));
    EXPECT_EQ(prompter().asked[0].text, QStringLiteral("3x3"));

    QTextTable& t = table(2, 4);
    EXPECT_EQ(t.rows(), 2);
    EXPECT_EQ(t.columns(), 4);
    // The columns share the page and the size asked is offered again next time.
    const QList<QTextLength> widths = t.format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 4);
    EXPECT_EQ(widths[0].type(), QTextLength::FixedLength);
    EXPECT_EQ(widths[0], widths[3]);
    EXPECT_EQ(prompter().asked.back().text, QStringLiteral("3x3"));
    prompter().then(Answer::cancel());
    form->InsrerTableau1->trigger();
    EXPECT_EQ(prompter().asked.back().text, QStringLiteral("2x4"));

    // Inserting is one step.
    TRichEdit98& other = newDocument(QStringLiteral("x"));
    other.setSelStart(1);
    Answer size;
    size.table = TableSize{};
    prompter().then(size);
    form->InsrerTableau1->trigger();
    ASSERT_NE(tableAtCaret(other), nullptr);
    other.undo();
    EXPECT_EQ(other.toPlainText(), QStringLiteral("x"));
    EXPECT_EQ(other.document()->rootFrame()->childFrames().size(), 0);
}

TEST_F(TableTest, ContextMenuOffersTheTableCommandsOnlyInATable) {
    QTextTable& t = table(2, 2);
    const auto visible = [&] { return form->LigneDessus1->isVisible(); };
    editor().setSelStart(2); // in "avant"
    form->PopupMenu1Popup();
    EXPECT_FALSE(visible());
    EXPECT_FALSE(form->Fusionner1->isVisible());

    caretIn(t, 0, 0);
    form->PopupMenu1Popup();
    EXPECT_TRUE(visible());
    for (QAction* a : {form->LigneDessus1, form->LigneDessous1, form->ColonneGauche1,
                       form->ColonneDroite1, form->SupprimerLigne1, form->SupprimerColonne1})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(form->Fusionner1->isEnabled()); // one cell
    EXPECT_FALSE(form->Scinder1->isEnabled());   // not merged
    selectCells(t, 0, 0, 0, 1);
    form->PopupMenu1Popup();
    EXPECT_TRUE(form->Fusionner1->isEnabled());
    form->Fusionner1->trigger();
    caretIn(t, 0, 0);
    form->PopupMenu1Popup();
    EXPECT_TRUE(form->Scinder1->isEnabled());
}

// Each command from the caret in the middle cell of a 3 x 3 table, and one undo step
// taking it back.
TEST_F(TableTest, EachCommandIsOneUndoStep) {
    struct Case {
        QAction* TForm1::*item;
        QStringList after;
    } const cases[] = {
        {&TForm1::LigneDessus1, {"0,0|0,1|0,2", "||", "1,0|1,1|1,2", "2,0|2,1|2,2"}},
        {&TForm1::LigneDessous1, {"0,0|0,1|0,2", "1,0|1,1|1,2", "||", "2,0|2,1|2,2"}},
        {&TForm1::ColonneGauche1, {"0,0||0,1|0,2", "1,0||1,1|1,2", "2,0||2,1|2,2"}},
        {&TForm1::ColonneDroite1, {"0,0|0,1||0,2", "1,0|1,1||1,2", "2,0|2,1||2,2"}},
        {&TForm1::SupprimerLigne1, {"0,0|0,1|0,2", "2,0|2,1|2,2"}},
        {&TForm1::SupprimerColonne1, {"0,0|0,2", "1,0|1,2", "2,0|2,2"}},
    };
    for (const Case& c : cases) {
        QTextTable& t = table(3, 3);
        const QStringList before = shape(t);
        const QByteArray rtf = editor().streamOut(StreamFormat::Rtf);
        caretIn(t, 1, 1);
        (form.get()->*c.item)->trigger();
        QTextTable* now = tableAtCaret(editor());
        ASSERT_NE(now, nullptr) << (form.get()->*c.item)->text().toStdString();
        EXPECT_EQ(shape(*now), c.after) << (form.get()->*c.item)->text().toStdString();
        editor().undo();
        EXPECT_EQ(editor().streamOut(StreamFormat::Rtf), rtf)
            << (form.get()->*c.item)->text().toStdString();
    }
}

TEST_F(TableTest, MergeAndSplitAreOneStepEachAndDeletingTheLastRowDeletesTheTable) {
    QTextTable& t = table(3, 3);
    selectCells(t, 0, 0, 1, 1);
    form->Fusionner1->trigger();
    EXPECT_EQ(t.cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(t.cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(t.cellAt(1, 1).row(), 0);
    const QByteArray merged = editor().streamOut(StreamFormat::Rtf);

    caretIn(t, 0, 0);
    form->Scinder1->trigger();
    EXPECT_EQ(t.cellAt(0, 0).rowSpan(), 1);
    EXPECT_EQ(t.cellAt(1, 1).row(), 1);
    editor().undo();
    EXPECT_EQ(editor().streamOut(StreamFormat::Rtf), merged);
    editor().undo();
    EXPECT_EQ(t.cellAt(0, 0).rowSpan(), 1);

    // Rows selected across the whole table: the table goes, the text around stays.
    selectCells(t, 0, 2, 2, 2);
    form->SupprimerLigne1->trigger();
    EXPECT_EQ(tableAtCaret(editor()), nullptr);
    EXPECT_FALSE(editor().toPlainText().contains(QLatin1Char(',')));
    EXPECT_TRUE(editor().toPlainText().startsWith(QStringLiteral("avant")));
}

// A right click in the selected cells keeps them selected for "Fusionner les cellules".
TEST_F(TableTest, SelectionHoldsTheWholeOfItsCells) {
    QTextTable& t = table(3, 3);
    selectCells(t, 0, 0, 1, 1);
    const QTextCursor cells = editor().textCursor();
    EXPECT_TRUE(selectionHolds(cells, t.cellAt(1, 1).lastCursorPosition().position()));
    EXPECT_TRUE(selectionHolds(cells, t.cellAt(0, 1).lastCursorPosition().position()));
    EXPECT_FALSE(selectionHolds(cells, t.cellAt(0, 2).firstCursorPosition().position()));
    EXPECT_FALSE(selectionHolds(cells, t.cellAt(2, 0).firstCursorPosition().position()));
    editor().select(1, 2); // "va" of "avant"
    EXPECT_TRUE(selectionHolds(editor().textCursor(), 2));
    EXPECT_FALSE(selectionHolds(editor().textCursor(), 4));
}

TEST_F(TableTest, TabGoesFromCellToCellAndAddsARowAtTheEnd) {
    QTextTable& t = table(2, 3);
    selectCells(t, 0, 1, 0, 2);
    form->Fusionner1->trigger();
    caretIn(t, 0, 0);
    const auto cell = [&] {
        const QTextTableCell c = t.cellAt(editor().textCursor().position());
        return std::pair(c.row(), c.column());
    };
    using P = std::pair<int, int>;
    QTest::keyClick(&editor(), Qt::Key_Tab);
    EXPECT_EQ(cell(), P(0, 1)); // the merged cell, once
    QTest::keyClick(&editor(), Qt::Key_Tab);
    EXPECT_EQ(cell(), P(1, 0));
    QTest::keyClick(&editor(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(cell(), P(0, 1));
    QTest::keyClick(&editor(), Qt::Key_Tab);
    QTest::keyClick(&editor(), Qt::Key_Tab);
    QTest::keyClick(&editor(), Qt::Key_Tab);
    EXPECT_EQ(cell(), P(1, 2));
    QTest::keyClick(&editor(), Qt::Key_Tab); // the last cell: a new row
    EXPECT_EQ(t.rows(), 3);
    EXPECT_EQ(cell(), P(2, 0));
    EXPECT_FALSE(editor().toPlainText().contains(QLatin1Char('\t')));
    editor().undo(); // the new row was one step
    EXPECT_EQ(t.rows(), 2);
}

// The widths of the dark runs met going from `from` in steps of `step` over the drawn page.
std::vector<int> linesAcross(const QImage& page, QPoint from, QPoint step) {
    std::vector<int> widths;
    int run = 0;
    for (QPoint p = from; page.rect().contains(p); p += step) {
        if (qGray(page.pixel(p)) < 200) {
            ++run;
        } else if (run > 0) {
            widths.push_back(run);
            run = 0;
        }
    }
    return widths;
}

// Empty cells show a grid of one-pixel lines, whether the table was inserted or read: lines
// shared by two cells are drawn once, not side by side.
TEST_F(TableTest, EmptyCellsShowAOnePixelGrid) {
    const auto grid = [](QTextDocument& doc) {
        auto* t = qobject_cast<QTextTable*>(doc.rootFrame()->childFrames().value(0));
        EXPECT_NE(t, nullptr);
        if (!t) return std::pair<std::vector<int>, std::vector<int>>{};
        const QSize size = doc.documentLayout()->documentSize().toSize() + QSize(10, 10);
        QImage page(size, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            doc.drawContents(&painter, QRectF(page.rect()));
        }
        const QRectF first =
            doc.documentLayout()->blockBoundingRect(t->cellAt(0, 0).firstCursorPosition().block());
        const QPoint inside = first.center().toPoint();
        return std::pair{linesAcross(page, QPoint(0, inside.y()), QPoint(1, 0)),
                         linesAcross(page, QPoint(inside.x(), 0), QPoint(0, 1))};
    };
    const std::vector<int> three(3, 1);

    TRichEdit98& e = document();
    insertTable(e, 2, 2);
    const auto [across, down] = grid(*e.document());
    EXPECT_EQ(across, three);
    EXPECT_EQ(down, three);

    TRichEdit98& r = newDocument({});
    ASSERT_TRUE(readRtf("{\\rtf1\\ansi \\trowd\\cellx2000\\cellx4000\\intbl\\cell\\cell\\row"
                        "\\trowd\\cellx2000\\cellx4000\\intbl\\cell\\cell\\row}",
                        *r.document()));
    const auto [readAcross, readDown] = grid(*r.document());
    EXPECT_EQ(readAcross, three);
    EXPECT_EQ(readDown, three);
}

TEST_F(TableTest, ColumnsComingAndGoingKeepTheTablesWidth) {
    QTextTable& t = table(2, 3);
    const auto total = [&] {
        double sum = 0;
        for (const QTextLength& w : t.format().columnWidthConstraints())
            sum += w.rawValue();
        return sum;
    };
    const double width = total();
    caretIn(t, 1, 1);
    form->ColonneDroite1->trigger();
    EXPECT_EQ(t.columns(), 4);
    EXPECT_NEAR(total(), width, 0.01);
    // The caret stays in its cell, now followed by the new column.
    EXPECT_EQ(t.cellAt(editor().textCursor().position()).column(), 1);
    form->SupprimerColonne1->trigger();
    form->SupprimerColonne1->trigger();
    EXPECT_EQ(t.columns(), 2);
    EXPECT_NEAR(total(), width, 0.01);
}

// A long table read in parts: a column comes and goes in every part, in one undo step, and
// deleting its last column deletes every part.
TEST_F(TableTest, ColumnCommandsActOnEveryPartOfALongTable) {
    QByteArray rtf = "{\\rtf1\\ansi Avant.\\par\n";
    for (int r = 0; r < 2 * kRowsPerTablePart + 10; ++r)
        rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl a\\cell b\\cell\\row\n";
    rtf += "\\pard Fin.\\par}";
    TRichEdit98& e = document(QString());
    e.streamIn(rtf, StreamFormat::Rtf, false);
    const auto columns = [&] {
        QList<int> all;
        for (QTextFrame* f : e.document()->rootFrame()->childFrames())
            if (auto* t = qobject_cast<QTextTable*>(f)) all << t->columns();
        return all;
    };
    ASSERT_EQ(columns(), (QList<int>{2, 2, 2})) << "read in three parts";
    QTextTable* middle = nullptr;
    for (QTextFrame* f : e.document()->rootFrame()->childFrames())
        if (continuesTable(*qobject_cast<QTextTable*>(f))) {
            middle = qobject_cast<QTextTable*>(f);
            break;
        }
    ASSERT_NE(middle, nullptr);
    caretIn(*middle, 5, 0);

    form->ColonneDroite1->trigger();
    EXPECT_EQ(columns(), (QList<int>{3, 3, 3}));
    e.undo();
    EXPECT_EQ(columns(), (QList<int>{2, 2, 2}));
    caretIn(*middle, 5, 0);
    form->SupprimerColonne1->trigger();
    EXPECT_EQ(columns(), (QList<int>{1, 1, 1}));
    form->SupprimerColonne1->trigger();
    EXPECT_EQ(columns(), QList<int>{});
    EXPECT_EQ(e.document()->toPlainText(), QStringLiteral("Avant.\nFin."))
        << "the paragraphs around stay apart";
}

// A table built with the commands, merged across, down and both, written as RTF and read
// back: the same grid, the same merges, the same text.
TEST_F(TableTest, MergedTableRoundTripsThroughRtf) {
    QTextTable& t = table(4, 4);
    selectCells(t, 0, 0, 0, 2); // across
    form->Fusionner1->trigger();
    selectCells(t, 1, 3, 3, 3); // down
    form->Fusionner1->trigger();
    selectCells(t, 2, 0, 3, 1); // both
    form->Fusionner1->trigger();
    const QStringList built = shape(t);
    // Merged contents join across with a space and down with a paragraph end.
    ASSERT_EQ(built, (QStringList{u"0,0 0,1 0,2[1x3]|-|-|0,3"_s,
                                  u"1,0|1,1|1,2|1,3\u20292,3\u20293,3[3x1]"_s,
                                  u"2,0 2,1\u20293,0 3,1[2x2]|-|2,2|-"_s, u"-|-|3,2|-"_s}));

    const QByteArray rtf = editor().streamOut(StreamFormat::Rtf);
    for (const char* word : {"\\clmgf", "\\clmrg", "\\clvmgf", "\\clvmrg", "\\trowd", "\\cellx"})
        EXPECT_TRUE(rtf.contains(word)) << word;

    TRichEdit98 back;
    back.streamIn(rtf, StreamFormat::Rtf);
    QTextTable* read = nullptr;
    for (QTextBlock b = back.document()->begin(); b.isValid() && !read; b = b.next())
        read = QTextCursor(b).currentTable();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(shape(*read), built);
    EXPECT_EQ(read->format().columnWidthConstraints(), t.format().columnWidthConstraints());
    // Written again, the same bytes: nothing drifts from one save to the next.
    EXPECT_EQ(back.streamOut(StreamFormat::Rtf), rtf);
}

} // namespace
} // namespace nib::test
