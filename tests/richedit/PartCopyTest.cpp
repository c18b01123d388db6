// Copies of a part of a document hold what Qt's own copies hold: the same text, formats,
// lists, tables and frames, paragraph by paragraph and run by run; put into a page they
// leave it as Qt's insertion would, and go away in one undo step.
#include "tests/support/DocumentDescription.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RedPicture.h"

#include "richedit/PartCopy.h"
#include "richedit/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <vector>

namespace nib::test {
namespace {

// The fixture reads as 14 paragraphs: title, one text line, three numbered items, one line between
// the lists, two bullets, four table cells, the picture-and-link line and the indented "fin". The
// test below asserts this count. The picture is an 8×8 red PNG written as hex inside \pict.
QByteArray richRtf() {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
           "{\\colortbl;\\red200\\green0\\blue0;}"
           "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
           "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}"
           "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"
           "\\fi-360\\li720}\\listid2}}"
           "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}"
           "\\f0\\fs20\\pard\\qc\\b\\fs32 Titre\\b0\\fs20\\par"
           "\\pard un {\\i deux} {\\cf1 trois} quatre\\par"
           "\\pard\\ls1 premier\\par\\pard\\ls1 {\\b second} point\\par\\pard\\ls1 "
           "troisi\\'e8me\\par"
           "\\pard entre les listes\\par"
           "\\pard\\ls2 puce a\\par\\pard\\ls2 puce b\\par"
           "\\trowd\\cellx2000\\cellx4000\\pard\\intbl cellule 1\\cell {\\f1 cellule 2}\\cell\\row"
           "\\trowd\\cellx2000\\cellx4000\\pard\\intbl cellule 3\\cell cellule 4\\cell\\row"
           "\\pard image {\\pict\\pngblip\\picw8\\pich8\\picwgoal200\\pichgoal200 " +
           redPng(8, 8).toHex() +
           "} et {\\field{\\*\\fldinst HYPERLINK \"https://exemple.fr\"}{\\fldrslt lien}}\\par"
           "\\pard\\li720 fin\\par}";
}

class PartCopyTest : public GuiTest {
protected:
    // The reader's result is not checked here; the block-count assertion in the first test shows
    // whether the fixture was read.
    PartCopyTest() { readRtf(richRtf(), source); }
    // The offset counts from the start of the first match. For example, at("quatre", 2) ends two
    // characters into "quatre". A missing word fails the test with the word named.
    int at(const QString& text, int offset = 0) {
        const int found = source.find(text).selectionStart();
        EXPECT_GE(found, 0) << text.toStdString();
        return found + offset;
    }
    // The anchor goes at from and the position at to, so a from greater than to gives a backward
    // selection.
    QTextCursor select(int from, int to) {
        QTextCursor c(&source);
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        return c;
    }
    struct Case {
        const char* name;
        QTextCursor selection;
    };
    std::vector<Case> cases() {
        // The last position is characterCount() - 1, because the final paragraph separator is
        // counted but cannot be selected past.
        const int end = source.characterCount() - 1;
        // The cases start and end inside paragraphs, list items, table cells and around the
        // picture, so each kind of partial boundary is copied at least once.
        return {
            {"the whole document", select(0, end)},
            {"backwards, the whole document", select(end, 0)},
            {"inside one paragraph", select(at("deux"), at("quatre", 2))},
            {"from a paragraph into a list item", select(at("deux", 2), at("second", 3))},
            {"from an item's start past the lists", select(at("second"), at("entre", 5))},
            {"items of two lists", select(at("point"), at("puce b", 3))},
            {"the title and what follows", select(0, at("trois"))},
            {"over the whole table", select(at("puce b"), at("image"))},
            {"from a cell to past the table", select(at("cellule 3", 3), at("image", 3))},
            {"from a cell into the next one", select(at("cellule 1", 2), at("cellule 2", 4))},
            {"the picture and the link", select(at("image"), end)},
        };
    }
    EditorDocument source;
};

TEST_F(PartCopyTest, ACopyHoldsWhatQtsCopyHolds) {
    ASSERT_GE(source.blockCount(), 14) << "the fixture was read";
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto ours = documentOfPart(c.selection);
        EditorDocument qts;
        // The Qt copy gets the source's default font first, so formats that rely on the default
        // describe the same way on both sides.
        qts.setDefaultFont(source.defaultFont());
        QTextCursor(&qts).insertFragment(c.selection.selection());
        EXPECT_EQ(describe(*ours), describe(qts));
        // The part must also carry the source's default font.
        EXPECT_EQ(ours->defaultFont(), source.defaultFont());
    }
}

TEST_F(PartCopyTest, APartPutInAPageLeavesItAsQtsInsertionDoes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto part = documentOfPart(c.selection);
        // Each side gets the same page with "mot" selected, so insertion replaces a selection
        // rather than landing at a bare point.
        auto page = [](EditorDocument& doc) {
            QTextCursor c(&doc);
            c.insertText(QStringLiteral("avant mot après"));
            c.insertBlock();
            c.insertText(QStringLiteral("suite"));
            c.setPosition(6);
            c.setPosition(9, QTextCursor::KeepAnchor);
            return c;
        };
        EditorDocument ours;
        EditorDocument qts;
        QTextCursor ourCursor = page(ours);
        QTextCursor qtCursor = page(qts);
        const std::vector<std::string> before = describe(ours);

        insertPart(ourCursor, *part);
        // Qt's reference inserts a fragment made from the part document, so both sides start from
        // the same content.
        qtCursor.insertFragment(QTextDocumentFragment(part.get()));
        EXPECT_EQ(describe(ours), describe(qts));
        // After insertion the cursor sits at the end of the inserted part, with nothing selected.
        EXPECT_EQ(ourCursor.position(), qtCursor.position());
        EXPECT_FALSE(ourCursor.hasSelection());

        // One undo must remove the inserted part and bring back "mot".
        ours.undo();
        EXPECT_EQ(describe(ours), before) << "one undo step";
    }
}

TEST_F(PartCopyTest, PicturesComeWithTheCopy) {
    const auto part = documentOfPart(select(at("image"), at("et")));
    QString name;
    // The last image fragment's name is kept; this selection holds only one picture.
    for (auto it = part->begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            name = it.fragment().charFormat().toImageFormat().name();
    ASSERT_FALSE(name.isEmpty());
    // The image is looked up in the part's own document. For it to come out as 8×8 red, the
    // picture data must travel with the copy.
    const QImage picture = part->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    EXPECT_EQ(picture.size(), QSize(8, 8));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::red));

    // A cursor with no selection gives an empty document rather than a failure.
    EXPECT_TRUE(documentOfPart(QTextCursor(&source))->isEmpty()) << "no selection, no text";
}

} // namespace
} // namespace nib::test
