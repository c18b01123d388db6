// The RTF reader on small documents that each show one rule.
#include "tests/support/GuiTest.h"
#include "tests/support/RedPicture.h"

#include "richedit/CharFormat.h"
#include "richedit/FormatConversion.h"
#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace nib::test {
namespace {

class RtfReader : public GuiTest {
protected:
    // Several tests read more than once into the same document, and their exact text checks expect
    // each read to replace what the last one left.
    QTextDocument& read(const QByteArray& rtf) {
        EXPECT_TRUE(readRtf(rtf, doc));
        return doc;
    }
    QString text() const { return documentPlainText(doc); }
    // Character attributes at a character of the document.
    QTextCharFormat formatAt(int position) const {
        QTextCursor c(const_cast<QTextDocument*>(&doc));
        // A cursor's character format is that of the character before it, so moving one past the
        // position yields the attributes of the character at the position.
        c.setPosition(position + 1);
        return c.charFormat();
    }
    // Positions come from documentPlainText, which may differ from the document's own text, for
    // example by leaving out a picture's character, so callers use it only where the two agree.
    int find(const QString& s) const { return static_cast<int>(text().indexOf(s)); }

    QTextDocument doc;
};

TEST_F(RtfReader, RecognisesRtfByItsContent) {
    struct Case {
        const char* bytes;
        bool rtf;
    };
    // Leading blanks and a UTF-8 byte order mark are allowed before the header, but the header is
    // matched in lower case only and must name rtf1.
    for (const Case& c : {Case{"{\\rtf1 x}", true}, Case{"  \r\n{\\rtf1 x}", true},
                          Case{"\xEF\xBB\xBF{\\rtf1 x}", true}, Case{"{\\rt x}", false},
                          Case{"rtf1", false}, Case{"", false}, Case{"{\\RTF1}", false}})
        EXPECT_EQ(isRtf(QByteArray(c.bytes)), c.rtf) << c.bytes;
    QTextDocument d;
    d.setPlainText(QStringLiteral("old"));
    // A failed read still clears the document rather than leaving its old text.
    EXPECT_FALSE(readRtf(QByteArray("plain"), d));
    EXPECT_TRUE(d.isEmpty());
}

TEST_F(RtfReader, CharacterPropertiesBecomeRuns) {
    read("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fnil Courier New;}}"
         "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
         "\\pard plain {\\b bold}{\\i italic}{\\ul under \\ulnone none}{\\strike struck}"
         "{\\super sup}{\\sub sub}{\\up6 up}{\\cf1 red}{\\highlight2 back}{\\f1\\fs40 big}"
         "{\\b\\plain reset}\\par}");
    const QFont font = doc.defaultFont();
    const auto at = [&](const char* s) {
        // The Qt format is turned into the editor's own character format, measured against the
        // document's default font.
        return charFormatFromQt(formatAt(find(QString::fromLatin1(s))), font);
    };
    EXPECT_EQ(at("plain").styles, 0u);
    EXPECT_EQ(at("plain").faceName, QStringLiteral("Arial"));
    // With no \fs the size is 240 twips; \fs40 is forty half-points, that is 20 points or 400
    // twips.
    EXPECT_EQ(at("plain").heightTwips, 240);
    EXPECT_EQ(at("bold").styles, unsigned(fsBold));
    EXPECT_EQ(at("italic").styles, unsigned(fsItalic));
    EXPECT_EQ(at("under").styles, unsigned(fsUnderline));
    EXPECT_EQ(at("none").styles, 0u);
    EXPECT_EQ(at("struck").styles, unsigned(fsStrikeOut));
    EXPECT_EQ(at("sup").vertical, VerticalPosition::Superscript);
    EXPECT_EQ(at("sub").vertical, VerticalPosition::Subscript);
    EXPECT_EQ(at("up").vertical, VerticalPosition::Superscript);
    EXPECT_FALSE(at("red").autoColor);
    EXPECT_EQ(at("red").color, QColor(255, 0, 0));
    EXPECT_TRUE(at("plain").autoColor);
    // Colour table entries count from the empty automatic entry, so \highlight2 is the third
    // entry, blue, and \cf1 is red.
    EXPECT_EQ(at("back").backColor, QColor(0, 0, 255));
    EXPECT_EQ(at("big").faceName, QStringLiteral("Courier New"));
    EXPECT_EQ(at("big").heightTwips, 400);
    // \plain inside the group undoes the \b that came before it in that same group.
    EXPECT_EQ(at("reset").styles, 0u);
    EXPECT_EQ(text(), QStringLiteral("plain bolditalicunder nonestrucksupsubupredbackbigreset"));
}

TEST_F(RtfReader, SpecialCharactersAndUnicode) {
    struct Case {
        const char* body;
        const char16_t* text;
    };
    const Case cases[] = {
        {"\\lquote a\\rquote \\ldblquote b\\rdblquote", u"\u2018a\u2019\u201Cb\u201D"},
        {"\\endash\\emdash\\bullet", u"\u2013\u2014\u2022"},
        {"a\\~b\\_c\\tab d", u"a\u00A0b\u2011c\td"},
        {"\\{\\}\\\\", u"{}\\"},
        {"\\u233?t\\u-3?", u"\u00E9t\uFFFD"},
        {"\\uc2\\u233\\'e9\\'e9x", u"\u00E9x"}, // two fallback bytes skipped
        {"\\uc0\\u233 x", u"\u00E9x"},          // nothing skipped
        {"\\u55357?\\u56832?", u"\U0001F600"},  // a surrogate pair
        {"{\\uc1\\u233\\b x}", u"\u00E9x"},     // a control word counts as one character
        {"x\\u345\\'3?x", u"x\u0159x"},         // a damaged escape is skipped as one
        {"caf\\'e9 \\'80", u"caf\u00E9 \u20AC"},
        // The five bytes the code page leaves unassigned read as Windows reads them.
        {"\\'81\\'8d\\'8f\\'90\\'9d\\'9f", u"\u0081\u008D\u008F\u0090\u009D\u0178"},
        {"a\\line b", u"a\nb"},
    };
    for (const Case& c : cases) {
        read(QByteArray("{\\rtf1\\ansi ") + c.body + "}");
        EXPECT_EQ(text(), QString::fromUtf16(c.text)) << c.body;
    }
}

// A damaged escape cut short by a brace leaves the brace to close its group: the formatting
// of the group stays within it.
TEST_F(RtfReader, DamagedEscapesKeepTheGroupsBalanced) {
    // An escape is cut short four ways: with no digit, with one digit, by another escape, and by a
    // brace that opens a group; each must leave "x" bold and "y" after the group plain.
    for (const char* body :
         {"{\\b x\\'}y", "{\\b x\\'e}y", "{\\b x\\'\\'e9}y", "{\\b x\\'{\\i}}y"}) {
        read(QByteArray("{\\rtf1\\ansi ") + body + "}");
        ASSERT_TRUE(text().startsWith(QLatin1Char('x'))) << body;
        EXPECT_EQ(formatAt(0).fontWeight(), QFont::Bold) << body;
        EXPECT_TRUE(text().endsWith(QLatin1Char('y'))) << body;
        EXPECT_EQ(formatAt(text().size() - 1).fontWeight(), QFont::Normal) << body;
    }
}

// Blanks before a group's first word do not hide a destination; they are text all the same.
TEST_F(RtfReader, BlanksOpeningAGroupBeforeADestination) {
    // The blank before \fonttbl is text, yet the font table is still read, since Georgia applies
    // to "x"; the blank inside "{ \b y}" comes before \b and so stays plain.
    read("{\\rtf1\\ansi{ \\fonttbl{\\f0 Georgia;}}{\\*\\unknown no}\\f0 x{ \\b y}}");
    EXPECT_EQ(text(), QStringLiteral(" x y"));
    EXPECT_EQ(formatAt(1).fontFamilies().toStringList().value(0), QStringLiteral("Georgia"));
    EXPECT_EQ(formatAt(2).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt(3).fontWeight(), QFont::Bold);
}

TEST_F(RtfReader, BytesFollowTheCodePageOfTheFontOrDocument) {
    struct Case {
        const char* rtf;
        const char16_t* text;
    };
    // A font's \fcharset decides how its bytes read, even against the document's \ansicpg, so a
    // charset-0 font reads \'a9 as one byte under code page 950; a symbol font maps byte 0x61 to
    // 0xF000 + 0x61.
    const Case cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", u"\u0410\u0431"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'c0}", u"\u0410"},
        {"{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0\\fcharset0 Helvetica;}}\\f0 \\'a9}", u"\u00A9"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset128 MS Mincho;}}\\f1 \\'92\\'86\\'9a\\'a0}",
         u"\u4E2D\u570B"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset136 PMingLiU;}}\\f1 \\'a4\\'a4}", u"\u4E2D"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset134 SimSun;}}\\f1 \\'d6\\'d0}", u"\u4E2D"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset129 Gulim;}}\\f1 \\'c7\\'d1}", u"\uD55C"},
        {"{\\rtf1\\mac \\'8e}", u"\u00E9"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f2\\fcharset2 Symbol;}}\\f2 a}", u"\uF061"},
        // A lead byte without its trail byte becomes one replacement character.
        {"{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset128 MS Mincho;}}\\f1 \\'92}", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        read(c.rtf);
        EXPECT_EQ(text(), QString::fromUtf16(c.text)) << c.rtf;
    }
}

TEST_F(RtfReader, DestinationsOutsideTheBodyStayOut) {
    // The font table here has no inner groups, and with no \f in the body font 0 applies; \pntext
    // is kept as text since no list stands beside it.
    read("{\\rtf1\\ansi{\\fonttbl\\f0\\fnil Mono;\\f1\\fnil Serif;}{\\stylesheet{\\s1 Heading;}}"
         "{\\info{\\title The title}{\\author Someone}}{\\header head}{\\footerf foot}"
         "{\\*\\unknown hidden}{\\*\\generator gen;}body{\\footnote note}"
         "{\\v hidden}{\\pntext 1.}\\par}");
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("body1."));
    EXPECT_EQ(doc.metaInformation(QTextDocument::DocumentTitle), QStringLiteral("The title"));
    EXPECT_EQ(formatAt(0).fontFamilies().toStringList().value(0), QStringLiteral("Mono"));
}

TEST_F(RtfReader, ParagraphPropertiesAndBreaks) {
    // Indents follow the first line: \li720 with \fi-360 gives a start indent of 720 - 360 = 360
    // twips and a hanging offset of 360.
    read("{\\rtf1\\ansi\\pard\\qc\\li720\\fi-360\\ri360\\sb120\\sa240 one\\par"
         "\\pard\\qr two\\par\\pard\\qj\\tx1440\\tqr\\tx2880 three\\page four\\par}");
    ASSERT_EQ(doc.blockCount(), 4);
    const ParaFormat one = paraFormatOf(doc.findBlockByNumber(0));
    EXPECT_EQ(one.alignment, Alignment::Center);
    EXPECT_EQ(one.startIndentTwips, 360);
    EXPECT_EQ(one.offsetTwips, 360);
    EXPECT_EQ(one.rightIndentTwips, 360);
    EXPECT_EQ(layoutToTwips(doc.findBlockByNumber(0).blockFormat().topMargin()), 120);
    EXPECT_EQ(paraFormatOf(doc.findBlockByNumber(1)).alignment, Alignment::Right);
    const QTextBlockFormat three = doc.findBlockByNumber(2).blockFormat();
    EXPECT_EQ(paraFormatOf(doc.findBlockByNumber(2)).alignment, Alignment::Justify);
    ASSERT_EQ(three.tabPositions().size(), 2);
    EXPECT_EQ(three.tabPositions()[1].type, QTextOption::RightTab);
    EXPECT_TRUE(doc.findBlockByNumber(3).blockFormat().pageBreakPolicy() &
                QTextFormat::PageBreak_AlwaysBefore);
    // The last \par closes the last paragraph: no empty line after it.
    EXPECT_EQ(text(), QStringLiteral("one\ntwo\nthree\nfour"));
}

TEST_F(RtfReader, ListsAreRealListsWithoutTheirPrintedMarkers) {
    // ls1 uses list 7, whose levels are decimal and lower alpha, and ls2 uses list 8, a bullet;
    // ls9 is in no override table.
    read("{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
         "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}}\\listid7}"
         "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}}\\listid8}}"
         "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid8\\ls2}}"
         "\\pard\\ls1\\ilvl0{\\listtext 1.\\tab}first\\par"
         "\\pard\\ls1\\ilvl1{\\listtext a)\\tab}inner\\par"
         "\\pard\\ls1\\ilvl0{\\listtext 2.\\tab}second\\par"
         "\\pard\\ls1\\ilvl1{\\listtext a)\\tab}inner again\\par"
         "\\pard\\ls2{\\listtext \\'b7\\tab}dot\\par"
         "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart1}legacy\\par"
         "\\pard\\ls9{\\listtext 9)\\tab}unknown\\par"
         "\\pard{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\ls9}\\ls9 unknown too\\par}");
    EXPECT_EQ(text(), QStringLiteral("first\ninner\nsecond\ninner again\ndot\nlegacy\n9)\tunknown"
                                     "\n2.\tunknown too"));
    const auto list = [&](int n) { return doc.findBlockByNumber(n).textList(); };
    ASSERT_TRUE(list(0) && list(1) && list(4) && list(5));
    EXPECT_EQ(list(0), list(2));
    EXPECT_EQ(list(0)->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(list(1)->format().style(), QTextListFormat::ListLowerAlpha);
    // The second level is indented one more than the first, so \ilvl1 gives an indent of 2.
    EXPECT_EQ(list(1)->format().indent(), 2);
    // A sub-list starts again after an item of its parent level.
    EXPECT_EQ(list(3)->itemNumber(doc.findBlockByNumber(3)), 0);
    EXPECT_EQ(list(2)->itemNumber(doc.findBlockByNumber(2)), 1);
    EXPECT_EQ(list(4)->format().style(), QTextListFormat::ListDisc);
    // Legacy \pn numbering with \pnucrm becomes an upper roman list.
    EXPECT_EQ(list(5)->format().style(), QTextListFormat::ListUpperRoman);
    // A list that no table defines keeps the marker it was printed with, even when legacy
    // numbering for older readers stands beside it.
    EXPECT_EQ(list(6), nullptr);
    EXPECT_EQ(list(7), nullptr);
}

TEST_F(RtfReader, NumberingGoesOnAcrossTextBetweenItems) {
    // The "between" paragraph stands outside both lists, yet ls1 goes on from 1 to 2 after it.
    read("{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid7}"
         "{\\list{\\listlevel\\levelnfc23}\\listid8}}"
         "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid8\\ls2}}"
         "\\pard\\ls1 one\\par\\pard\\ls2 dot\\par\\pard between\\par"
         "\\pard\\ls1 two\\par\\pard\\ls2 dot again\\par}");
    EXPECT_EQ(documentDisplayText(doc),
              QStringLiteral("1.\tone\n\u2022\tdot\nbetween\n2.\ttwo\n\u2022\tdot again"));
    // Lists of one style share a definition when written; each keeps its own numbers.
    const QByteArray written = writeRtf(doc);
    EXPECT_EQ(written.count("{\\list\\"), 2) << written.toStdString();
    QTextDocument back;
    ASSERT_TRUE(readRtf(written, back));
    EXPECT_EQ(documentDisplayText(back), documentDisplayText(doc));
}

TEST_F(RtfReader, TablesAndNestedTables) {
    // The nested cells come before their \nestrow, the nested table's properties follow its cells,
    // and the \nonesttables group is dropped.
    read("{\\rtf1\\ansi before\\par"
         "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
         "\\trowd\\cellx2000\\cellx4000\\pard\\intbl c\\cell"
         "\\pard\\intbl\\itap2 x\\nestcell "
         "y\\nestcell{\\*\\nesttableprops\\trowd\\cellx900\\cellx1800\\nestrow}"
         "{\\nonesttables fallback\\par}\\pard\\intbl\\itap1 d\\cell\\row"
         "\\pard after\\par}");
    // A table that starts a cell has the model's empty paragraph before it.
    EXPECT_EQ(text(), QStringLiteral("before\na\nb\nc\n\nx\ny\nd\nafter"));
    QTextTable* table = nullptr;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(f);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("b"));
    const QTextTableCell nestedCell = table->cellAt(1, 1);
    QTextTable* nested = nullptr;
    for (QTextFrame* f : table->childFrames())
        nested = nested ? nested : qobject_cast<QTextTable*>(f);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->columns(), 2);
    // The nested table lies in the second column of the second row, where its cells were written.
    EXPECT_EQ(table->cellAt(nested->firstPosition()).column(), 1);
    // The first column's width is its \cellx right edge, 2000 twips.
    EXPECT_EQ(layoutToTwips(table->format().columnWidthConstraints().value(0).rawValue()), 2000);
    (void)nestedCell;
}

// Each level of tables in tables doubles the cost of laying the whole out: a file of tables
// nested thirty deep keeps every word, in tables at most four deep, and lays out at once.
TEST_F(RtfReader, TablesNestedPastFourLevelsKeepTheirTextInTheFourth) {
    QByteArray rtf = "{\\rtf1\\ansi ";
    // The loop starts at level 30, so the deepest cell comes first, and each level's \nestrow
    // closes it before the level above goes on.
    for (int level = 30; level >= 2; --level)
        rtf += "\\pard\\intbl\\itap" + QByteArray::number(level) + " n" +
               QByteArray::number(level) +
               "\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}";
    rtf += "\\pard\\intbl\\itap1 n1\\cell\\trowd\\cellx5000\\row\\pard fin\\par}";
    read(rtf);
    for (int level = 1; level <= 30; ++level)
        EXPECT_TRUE(text().contains(QStringLiteral("n%1").arg(level))) << level;
    // Depth counts tables along the deepest chain of frames, adding one for each frame that is a
    // table.
    std::function<int(const QTextFrame*)> depth = [&](const QTextFrame* frame) {
        int deepest = 0;
        for (const QTextFrame* child : frame->childFrames())
            deepest = std::max(deepest, depth(child));
        return deepest + (qobject_cast<const QTextTable*>(frame) ? 1 : 0);
    };
    ASSERT_LE(depth(doc.rootFrame()), 4);
    // Giving the page a width makes the layout run; a positive height shows that it finished.
    doc.setPageSize(QSizeF(600, -1));
    EXPECT_GT(doc.documentLayout()->documentSize().height(), 0);
}

TEST_F(RtfReader, LongTablesKeepEveryCellInPlaceAndNoSpareRow) {
    // Rows are made in batches; a nested table and a row with a cell too many fall between
    // them.
    QByteArray rtf = "{\\rtf1\\ansi ";
    // Thirty-seven rows of two cells, where row 20 gets a third cell and row 9 holds a nested
    // table, so both must land in the right row with no empty row at the end.
    for (int r = 0; r < 37; ++r) {
        rtf += "\\trowd\\cellx1000\\cellx2000\\pard\\intbl r" + QByteArray::number(r) +
               "a\\cell r" + QByteArray::number(r) + "b\\cell";
        if (r == 20) rtf += " extra\\cell";
        if (r == 9)
            rtf += "\\pard\\intbl\\itap2 x\\nestcell{\\*\\nesttableprops\\trowd\\cellx900\\nestrow}"
                   "\\pard\\intbl\\itap1 ";
        rtf += "\\row\n";
    }
    read(rtf + "\\pard after\\par}");
    QTextTable* table = nullptr;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(f);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 37);
    EXPECT_EQ(table->columns(), 2);
    for (int r = 0; r < 37; ++r) {
        const QString n = QString::number(r);
        EXPECT_EQ(table->cellAt(r, 0).firstCursorPosition().block().text(), "r" + n + "a");
        EXPECT_EQ(table->cellAt(r, 1).firstCursorPosition().block().text(), "r" + n + "b");
    }
    // The third cell of row 20 goes on in the row's last cell, so "extra" is that cell's last
    // paragraph.
    EXPECT_EQ(table->cellAt(20, 1).lastCursorPosition().block().text(), QStringLiteral("extra"));
    EXPECT_EQ(table->childFrames().size(), 1);
    EXPECT_EQ(table->cellAt(table->childFrames().front()->firstPosition()).row(), 9);
    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("after"));
}

// Other readers show the grid a row declares; the text of the cells past it stays, in the
// row's last cell. A row that declares no cells takes as many as it has.
TEST_F(RtfReader, CellsPastTheRowsDefinitionsGoOnInItsLastCell) {
    // The first frame under the root is the table, since the document holds nothing else that
    // makes a frame.
    const auto table = [&] {
        return qobject_cast<QTextTable*>(doc.rootFrame()->childFrames().value(0));
    };
    read("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl 1\\cell 2\\cell 3\\cell\\row\\pard "
         "end\\par}");
    // The leading empty line is the paragraph the model keeps before a table at the start of a
    // document.
    EXPECT_EQ(text(), QStringLiteral("\n1\n2\n3\nend"));
    ASSERT_TRUE(table());
    EXPECT_EQ(table()->columns(), 2);
    EXPECT_EQ(table()->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("2"));
    EXPECT_EQ(table()->cellAt(0, 1).lastCursorPosition().block().text(), QStringLiteral("3"));
    // With no \cellx at all, the row's three cells give three columns.
    read("{\\rtf1 \\trowd\\intbl 1\\cell 2\\cell 3\\cell\\row\\pard end\\par}");
    ASSERT_TRUE(table());
    EXPECT_EQ(table()->columns(), 3);
}

TEST_F(RtfReader, HyperlinkFieldsBecomeLinksOtherFieldsTheirResult) {
    // The quoted URL keeps its blank, the \l switch makes a link to an anchor in the document
    // ("#top"), and DATE shows only its result.
    read("{\\rtf1\\ansi see {\\field{\\*\\fldinst{HYPERLINK \"http://example.org/a b\"}}"
         "{\\fldrslt{\\ul the site}}} and {\\field{\\*\\fldinst HYPERLINK \\\\l \"top\"}{\\fldrslt "
         "top}}"
         " on {\\field{\\*\\fldinst DATE}{\\fldrslt 01/02/2003}}\\par}");
    EXPECT_EQ(text(), QStringLiteral("see the site and top on 01/02/2003"));
    EXPECT_EQ(formatAt(find(QStringLiteral("site"))).anchorHref(),
              QStringLiteral("http://example.org/a b"));
    EXPECT_EQ(formatAt(find(QStringLiteral("top"))).anchorHref(), QStringLiteral("#top"));
    EXPECT_FALSE(formatAt(find(QStringLiteral("01"))).isAnchor());
    EXPECT_FALSE(formatAt(find(QStringLiteral("and"))).isAnchor());
}

QByteArray hex(const QByteArray& bytes) {
    // Picture bytes are put into the RTF as hex text, the form \pict data takes when there is no
    // \bin.
    return bytes.toHex();
}

QImage imageAt(const QTextDocument& doc, int position) {
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(position + 1);
    const QTextImageFormat f = c.charFormat().toImageFormat();
    // The picture's image is found through the document resource named by its image format.
    return doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
}

TEST_F(RtfReader, PicturesAreDrawnSizedAndKept) {
    const QByteArray png = redPng(4, 3);
    // The \shppict picture is the one read; the \nonshppict fallback adds nothing, and the
    // picture's character is left out of text(), which gives "ab".
    read("{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\picw4\\pich3\\picwgoal1440\\pichgoal720 " +
         hex(png) + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b\\par}");
    EXPECT_EQ(text(), QStringLiteral("ab"));
    const QTextImageFormat f = formatAt(1).toImageFormat();
    ASSERT_TRUE(f.isValid());
    EXPECT_EQ(layoutToTwips(f.width()), 1440);
    EXPECT_EQ(layoutToTwips(f.height()), 720);
    EXPECT_EQ(f.property(RtfPictureBytes).toByteArray(), png);
    EXPECT_EQ(imageAt(doc, 1).size(), QSize(4, 3));

    // Scaled, and \bin data taken as the bytes it announces.
    read("{\\rtf1 {\\pict\\pngblip\\picscalex50\\picscaley200\\picwgoal1000\\pichgoal1000\\bin" +
         QByteArray::number(png.size()) + " " + png + "}}");
    // Scale percentages apply to the goal size: 1000 × 50% = 500 twips wide and 1000 × 200% = 2000
    // high.
    EXPECT_EQ(layoutToTwips(formatAt(0).toImageFormat().width()), 500);
    EXPECT_EQ(layoutToTwips(formatAt(0).toImageFormat().height()), 2000);
    EXPECT_EQ(imageAt(doc, 0).size(), QSize(4, 3));
}

TEST_F(RtfReader, LargePicturesAreDecodedForTheirShownSizeAndSavedWhole) {
    const QByteArray png = redPng(1600, 800);
    // Shown at 100 x 50 pixels (1500 x 750 twips): drawn from at most twice that.
    const QByteArray rtf =
        "{\\rtf1 {\\pict\\pngblip\\picw1600\\pich800\\picwgoal1500\\pichgoal750 " + hex(png) +
        "}\\par}";
    read(rtf);
    // 1500 × 750 twips are 100 × 50 pixels at 15 twips per pixel, and twice that is 200 × 100,
    // well under the 1600 × 800 of the file.
    EXPECT_EQ(imageAt(doc, 0).size(), QSize(200, 100));
    EXPECT_EQ(layoutToTwips(formatAt(0).toImageFormat().width()), 1500);
    EXPECT_EQ(formatAt(0).toImageFormat().property(RtfPictureBytes).toByteArray(), png);
    read(writeRtf(doc)); // the save writes the file's bytes, not the smaller image
    EXPECT_EQ(formatAt(0).toImageFormat().property(RtfPictureBytes).toByteArray(), png);

    // Without a goal size it shows, and is decoded, at its own size.
    read("{\\rtf1 {\\pict\\pngblip " + hex(redPng(300, 200)) + "}\\par}");
    EXPECT_EQ(imageAt(doc, 0).size(), QSize(300, 200));
    // With no goal, 300 pixels at 15 twips each make a width of 4500 twips.
    EXPECT_EQ(layoutToTwips(formatAt(0).toImageFormat().width()), 4500);
}

// A DIB of a 2x2 24-bit picture.
QByteArray dib() {
    QByteArray d;
    const auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            d.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](quint16 v) {
        d.append(char(v & 0xFF));
        d.append(char(v >> 8));
    };
    u32(40);
    u32(2);
    u32(2);
    u16(1);
    u16(24);
    u32(0);
    u32(16);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    for (int row = 0; row < 2; ++row) {
        d.append("\x00\x00\xFF\x00\x00\xFF", 6); // two red pixels
        d.append("\x00\x00", 2);                 // row padding to 4 bytes
    }
    // The bitmap comes to 56 bytes: 40 of header fields and two rows of 8.
    return d;
}

// A metafile whose one record stretches a DIB, as pasted pictures are.
QByteArray wmfWithDib() {
    QByteArray w;
    const auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            w.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](quint16 v) {
        w.append(char(v & 0xFF));
        w.append(char(v >> 8));
    };
    const QByteArray bitmap = dib();
    u16(1);
    u16(9);
    u16(0x300);
    u32(0);
    u16(0);
    u32(0);
    u16(0); // header, 9 words
    // The record's length counts 16-bit words: 28 bytes of fields written here plus the 56-byte
    // bitmap, giving (28 + 56) / 2 = 42.
    const quint32 words = (28 + bitmap.size()) / 2;
    u32(words);
    u16(0x0F43);
    u32(0x00CC0020);
    u16(0);
    for (int i = 0; i < 8; ++i)
        u16(2);
    w.append(bitmap);
    u32(3);
    u16(0); // end record
    return w;
}

TEST_F(RtfReader, BitmapsInsideMetafilesAndDibsAreDrawn) {
    read("{\\rtf1 {\\pict\\dibitmap0\\picw2\\pich2 " + hex(dib()) +
         "}{\\pict\\wmetafile8\\picw53\\pich53\\picwgoal30\\pichgoal30 " + hex(wmfWithDib()) +
         "}}");
    EXPECT_EQ(imageAt(doc, 0).size(), QSize(2, 2));
    EXPECT_EQ(imageAt(doc, 0).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(imageAt(doc, 1).size(), QSize(2, 2));
    // The picture kind keeps the metafile's control word, so a save writes the picture as it came
    // even though it was drawn from its bitmap.
    EXPECT_EQ(formatAt(1).toImageFormat().property(RtfPictureKind).toByteArray(),
              QByteArray("\\wmetafile8"));
}

TEST_F(RtfReader, PicturesWeCannotDrawShowAFrameAndKeepTheirBytes) {
    read("{\\rtf1 {\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 0102030405}}");
    const QTextImageFormat f = formatAt(0).toImageFormat();
    EXPECT_EQ(layoutToTwips(f.width()), 1500);
    EXPECT_EQ(f.property(RtfPictureBytes).toByteArray(), QByteArray::fromHex("0102030405"));
    // A picture that cannot be drawn gets a frame of its goal size, 1500 × 750 twips or 100 × 50
    // pixels, and its bytes are kept for the save.
    EXPECT_EQ(imageAt(doc, 0).size(), QSize(100, 50));
    const QByteArray out = writeRtf(doc);
    EXPECT_TRUE(out.contains("{\\pict\\wmetafile8")) << out.toStdString();
    EXPECT_TRUE(out.contains("0102030405")) << out.toStdString();
}

TEST_F(RtfReader, FramesOfClaimedSizesCostBoundedMemory) {
    // A hundred pictures of a few bytes each, every one claiming a different large size.
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 100; ++i)
        rtf += "{\\pict\\wmetafile8\\picwgoal" + QByteArray::number(15000 + 15 * i) +
               "\\pichgoal30000 00}";
    read(rtf + "}");
    QSet<qint64> images;
    qint64 bytes = 0;
    for (int i = 0; i < 100; ++i) {
        const QTextImageFormat f = formatAt(i).toImageFormat();
        ASSERT_TRUE(f.isValid());
        EXPECT_EQ(layoutToTwips(f.width()), 15000 + 15 * i);
        const QImage image = imageAt(doc, i);
        // Images that share a cache key count once, so the total is the memory the distinct images
        // really hold.
        if (!images.contains(image.cacheKey())) bytes += image.sizeInBytes();
        images.insert(image.cacheKey());
    }
    EXPECT_LT(bytes, 100 * 1024 * 1024);
}

TEST_F(RtfReader, ObjectsShowTheirResultAndAreWrittenBackWhole) {
    const QByteArray object =
        "{\\object\\objemb\\objw1000\\objh500{\\*\\objclass Paint.Picture}"
        "{\\*\\objdata 0102}{\\result{\\pict\\wmetafile8\\picwgoal1000\\pichgoal500 00}}}";
    read("{\\rtf1 a" + object + "b\\par}");
    EXPECT_EQ(text(), QStringLiteral("ab"));
    // The whole \object group is kept on the result picture's format and written back unchanged.
    EXPECT_EQ(formatAt(1).toImageFormat().property(RtfObjectGroup).toByteArray(), object);
    EXPECT_TRUE(writeRtf(doc).contains(object));
    // An object cut off by the end of the file keeps its picture but is not written back.
    read("{\\rtf1 a{\\object\\objw100\\objh100{\\*\\objdata 01");
    EXPECT_TRUE(formatAt(1).isImageFormat());
    EXPECT_FALSE(writeRtf(doc).contains("objdata"));
}

TEST_F(RtfReader, DamagedInputGivesWhatCanBeRead) {
    struct Case {
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"{\\rtf1 truncated {\\b bold", QStringLiteral("truncated bold")},
        {"{\\rtf1 a}} after the end", QStringLiteral("a")},
        {"{\\rtf1 {\\pict\\pngblip\\bin999999 AB}}", QString()}, // \bin past the end
        {"{\\rtf1 a\\bin-5 b}", QStringLiteral("ab")},
        {"{\\rtf1 \\f99\\fs-4\\cf77\\highlight-1\\ls-3 x}", QStringLiteral("x")},
        {"{\\rtf1 \\u99999999999999 y}", QStringLiteral("\uFFFF")},
        {"{\\rtf1 \\'", QString()},
        {"{\\rtf1 \\cell\\nestrow\\row\\nestcell z}", QString()},
        {"{\\rtf1 " + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + " out}",
         QStringLiteral(" out")},
    };
    for (const Case& c : cases) {
        read(c.rtf);
        // A null expected text means the case only has to be read without failing; its text is not
        // checked.
        if (!c.text.isNull()) {
            EXPECT_EQ(text(), c.text) << c.rtf.left(60).toStdString();
        }
    }
}

} // namespace
} // namespace nib::test
