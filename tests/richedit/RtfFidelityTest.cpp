// What other programs put in RTF that a read and a write keep: list indents and markers,
// and the parts of a document the editor does not show.
#include "tests/support/GuiTest.h"

#include "richedit/PageSetup.h"
#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace nib::test {
namespace {

class RtfFidelity : public GuiTest {
protected:
    // The document read from the RTF, written and read again: what a save keeps.
    QByteArray roundTrip(const QByteArray& rtf) {
        EXPECT_TRUE(readRtf(rtf, doc));
        const QByteArray written = writeRtf(doc);
        EXPECT_TRUE(readRtf(written, back));
        return written;
    }
    QTextList* listAt(const QTextDocument& d, int block) const {
        return d.findBlockByNumber(block).textList();
    }

    QTextDocument doc;
    QTextDocument back;
};

// A list of three levels whose markers are a hyphen, a circle in another font and a
// square from a symbol font, with indents unlike the editor's own.
const char kLists[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}{\\f2\\fcharset2 Wingdings;}}"
    "{\\*\\listtable{\\list"
    "{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01-;}{\\levelnumbers;}\\fi-720\\li720}"
    "{\\listlevel\\levelnfc23{\\leveltext\\'01o;}{\\levelnumbers;}\\f1\\fi-360\\li1440}"
    "{\\listlevel\\levelnfc23{\\leveltext\\'01\\'a7;}{\\levelnumbers;}\\f2\\fi-360\\li2160}"
    "{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'03(\\'03);}{\\levelnumbers\\'02;}"
    "\\fi-360\\li2880}\\listid5}}"
    "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}"
    "\\pard\\ls1\\ilvl0\\fi-720\\li720\\tx720{\\listtext -\\tab}hyphen\\par"
    "\\pard\\ls1\\ilvl1\\fi-360\\li1440{\\listtext o\\tab}circle\\par"
    "\\pard\\ls1\\ilvl2{\\listtext \\'a7\\tab}square\\par"
    "\\pard between\\par"
    "\\pard\\ls1\\ilvl3\\fi-360\\li2880{\\listtext (3)\\tab}number\\par"
    "\\pard\\ls1\\ilvl0\\fi-720\\li720\\tx720{\\listtext -\\tab}hyphen again\\par}";

TEST_F(RtfFidelity, ListsKeepTheirIndentsMarkersAndOneListAcrossLevels) {
    const QByteArray written = roundTrip(kLists);
    // Each paragraph keeps its own indents (or its level's when it has none) and tabs.
    EXPECT_EQ(written.count("\\fi-720\\li720\\tx720"), 2) << written.toStdString();
    EXPECT_TRUE(written.contains("\\fi-360\\li1440\\ls1\\ilvl1")) << written.toStdString();
    EXPECT_TRUE(written.contains("\\fi-360\\li2160\\ls1\\ilvl2"));
    // One list across its levels and the text between its items.
    EXPECT_EQ(written.count("{\\list\\"), 1);
    EXPECT_FALSE(written.contains("\\ls2"));
    // Markers keep their glyph and font; numbers their start and the text around them.
    EXPECT_TRUE(written.contains("{\\leveltext\\'01-;}"));
    EXPECT_TRUE(written.contains("Courier New;}"));
    EXPECT_TRUE(written.contains("{\\leveltext\\'01o;}{\\levelnumbers;}\\f"));
    EXPECT_TRUE(written.contains("{\\leveltext\\'01\\u-3929?;}")); // Wingdings' square
    EXPECT_TRUE(
        written.contains("\\levelstartat3{\\leveltext\\'03(\\'03);}{\\levelnumbers\\'02;}"));

    for (const QTextDocument* d : {&doc, &back}) {
        EXPECT_EQ(d->toPlainText(),
                  QStringLiteral("hyphen\ncircle\nsquare\nbetween\nnumber\nhyphen again"));
        ASSERT_TRUE(listAt(*d, 0) && listAt(*d, 1) && listAt(*d, 2) && listAt(*d, 4));
        EXPECT_EQ(listAt(*d, 1)->format().style(), QTextListFormat::ListCircle);
        EXPECT_EQ(listAt(*d, 2)->format().style(), QTextListFormat::ListSquare);
        EXPECT_EQ(listAt(*d, 4)->format().numberPrefix(), QStringLiteral("("));
        EXPECT_EQ(listAt(*d, 4)->format().numberSuffix(), QStringLiteral(")"));
    }
    // The editor shows the text at its left indent, the marker in the hanging part.
    EXPECT_EQ(documentDisplayText(doc).section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("\u2022\thyphen"));
}

// Lists made in the editor get the bullet of their style.
TEST_F(RtfFidelity, EditorBulletsKeepTheirShape) {
    QTextCursor c(&doc);
    QTextListFormat circle;
    circle.setStyle(QTextListFormat::ListCircle);
    c.createList(circle);
    c.insertText(QStringLiteral("round"));
    const QByteArray written = writeRtf(doc);
    EXPECT_TRUE(written.contains("{\\leveltext\\'01\\u9702?;}")) << written.toStdString();
    ASSERT_TRUE(readRtf(written, back));
    ASSERT_TRUE(listAt(back, 0));
    EXPECT_EQ(listAt(back, 0)->format().style(), QTextListFormat::ListCircle);
}

TEST_F(RtfFidelity, StylesFormatTheirParagraphsAndHeadingsKeepTheirLevel) {
    const QByteArray written =
        roundTrip("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}"
                  "{\\s1\\qc\\sb240\\b\\fs36 heading 1;}{\\s2 Titre 2;}{\\s7\\i Quote;}}"
                  "\\pard\\plain\\s1 Title\\par\\pard\\plain\\s2\\outlinelevel1 Sub\\par"
                  "\\pard\\plain\\s7 Quoted\\par\\pard\\plain\\outlinelevel2 Three\\par"
                  "\\pard\\plain\\fs20 Small \\s1 stays small\\par}");
    for (const QTextDocument* d : {&doc, &back}) {
        const auto heading = [&](int n) {
            return d->findBlockByNumber(n).blockFormat().headingLevel();
        };
        EXPECT_EQ(heading(0), 1);
        EXPECT_EQ(heading(1), 2);
        EXPECT_EQ(heading(2), 0);
        EXPECT_EQ(heading(3), 3);
        // A style's formatting applies where the text has none of its own.
        QTextCursor at(const_cast<QTextDocument*>(d));
        at.setPosition(1);
        EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(at.charFormat().fontPointSize(), 18);
        EXPECT_EQ(d->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter,
                  Qt::AlignHCenter);
        at.setPosition(d->findBlockByNumber(2).position() + 1);
        EXPECT_TRUE(at.charFormat().fontItalic());
        at.setPosition(d->findBlockByNumber(4).position() + 8);
        EXPECT_EQ(at.charFormat().fontPointSize(), 10);
    }
    EXPECT_TRUE(written.contains("{\\s1\\outlinelevel0\\sbasedon0\\snext0 heading 1;}"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("\\pard\\s3\\outlinelevel2"));
    // Other writers of the document go by the heading level.
    EXPECT_TRUE(doc.toMarkdown().startsWith(QStringLiteral("# Title\n\n## Sub")))
        << doc.toMarkdown().toStdString();
}

TEST_F(RtfFidelity, PageSetupIsReadKeptAndWritten) {
    const QByteArray written =
        roundTrip("{\\rtf1\\ansi\\paperw16838\\paperh11906\\margl1134\\margr567\\margt850"
                  "\\margb720\\landscape\\facingp\\titlepg text\\par}");
    for (const QTextDocument* d : {&doc, &back}) {
        const DocumentPageSetup page = documentPageSetup(*d);
        EXPECT_EQ(page.paperWidth, 16838);
        EXPECT_EQ(page.paperHeight, 11906);
        EXPECT_EQ(page.marginLeft, 1134);
        EXPECT_EQ(page.marginRight, 567);
        EXPECT_EQ(page.marginTop, 850);
        EXPECT_EQ(page.marginBottom, 720);
        EXPECT_TRUE(page.landscape);
    }
    EXPECT_TRUE(written.contains("\\paperw16838\\paperh11906\\margl1134\\margr567\\margt850"
                                 "\\margb720\\landscape\\facingp\\titlepg"))
        << written.toStdString();
    // A document that says nothing has no page set-up of its own.
    ASSERT_TRUE(readRtf("{\\rtf1 x}", doc));
    EXPECT_TRUE(documentPageSetup(doc).isEmpty());
    EXPECT_FALSE(writeRtf(doc).contains("\\paperw"));
}

TEST_F(RtfFidelity, HeadersFootersAndUnknownGroupsAreWrittenBackWhereTheyStood) {
    const QByteArray written =
        roundTrip("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f3 Georgia;}}"
                  "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                  "{\\*\\themedata 0102}"
                  "{\\headerf \\pard\\qc\\f3\\cf2 First page\\par}{\\footer \\pard Page\\par}"
                  "\\pard\\f0 before{\\*\\unknownthing keep {me}}after\\par}");
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("beforeafter"));
    EXPECT_TRUE(written.contains("{\\*\\themedata 0102}"));
    // The kept group stays between the words it stood between.
    EXPECT_TRUE(written.contains("before{\\*\\unknownthing keep {me}}after"))
        << written.toStdString();
    // Fonts and colours of kept groups name the written tables' entries.
    const int georgia = written.indexOf("Georgia;");
    ASSERT_GE(georgia, 0);
    const QByteArray fontNumber = written.mid(written.lastIndexOf("{\\f", georgia) + 3, 1);
    EXPECT_TRUE(written.contains("{\\headerf \\pard\\qc\\f" + fontNumber + "\\cf"));
    EXPECT_TRUE(written.contains("\\red0\\green0\\blue255;"));
    for (const QTextDocument* d : {&doc, &back}) {
        const QList<DocumentHeaderFooter> parts = documentHeadersFooters(*d);
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(parts[0].kind, DocumentHeaderFooter::Header);
        EXPECT_EQ(parts[0].pages, QStringLiteral("f"));
        EXPECT_EQ(parts[0].text, QStringLiteral("First page"));
        EXPECT_EQ(parts[1].kind, DocumentHeaderFooter::Footer);
        EXPECT_EQ(parts[1].pages, QString());
        EXPECT_EQ(parts[1].text, QStringLiteral("Page"));
    }
    EXPECT_EQ(writeRtf(back), written);
}

TEST_F(RtfFidelity, FootnotesKeepTheirMarkAndText) {
    const QByteArray written =
        roundTrip("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Text{\\super\\chftn}"
                  "{\\footnote\\pard{\\super\\chftn} The note.}"
                  " more{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Second.}\\par}");
    for (const QTextDocument* d : {&doc, &back}) {
        EXPECT_EQ(d->toPlainText(), QStringLiteral("Text1 more2"));
        // The mark is raised and shows its note.
        QTextCursor at(const_cast<QTextDocument*>(d));
        at.setPosition(5);
        EXPECT_EQ(at.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
        EXPECT_EQ(at.charFormat().toolTip(), QStringLiteral("The note."));
        // Plain text lists the notes after the text.
        EXPECT_EQ(documentPlainText(*d), QStringLiteral("Text1 more2\n\n1 The note.\n2 Second."));
    }
    EXPECT_EQ(written.count("\\chftn"), 4) << written.toStdString();
    EXPECT_TRUE(written.contains("{\\footnote\\pard{\\super\\chftn} The note.}"));
}

// Numbering the model cannot draw (here the cyclic signs 甲, 乙 ...) keeps the markers the
// producer printed, in the text, and is written back as the list it was.
TEST_F(RtfFidelity, NumberingTheEditorCannotDrawKeepsItsPrintedMarkers) {
    const QByteArray written = roundTrip(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list{\\listlevel\\levelnfc30"
        "\\levelstartat1{\\leveltext\\'02\\'00\\u12289?;}{\\levelnumbers\\'01;}\\fi-480\\li480}"
        "\\listid3}}{\\*\\listoverridetable{\\listoverride\\listid3\\ls1}}"
        "\\pard\\ls1\\fi-480\\li480{\\listtext \\u30002?\\u12289?\\tab}first\\par"
        "\\pard\\ls1\\fi-480\\li480{\\listtext \\u20057?\\u12289?\\tab}second\\par"
        "\\pard after\\par}");
    for (const QTextDocument* d : {&doc, &back}) {
        EXPECT_EQ(documentDisplayText(*d),
                  QStringLiteral("\u7532\u3001\tfirst\n\u4E59\u3001\tsecond\nafter"));
        ASSERT_TRUE(listAt(*d, 0));
        EXPECT_EQ(listAt(*d, 0), listAt(*d, 1));
        EXPECT_EQ(listAt(*d, 2), nullptr);
    }
    // The list keeps its numbering; each marker is written once, as the printed marker.
    EXPECT_TRUE(written.contains("\\levelnfc30")) << written.toStdString();
    EXPECT_TRUE(written.contains("{\\leveltext\\'02\\'00\\u12289?;}{\\levelnumbers\\'01;}"));
    EXPECT_TRUE(written.contains("{\\listtext \\f0\\fs24 \\u30002?\\u12289?\\tab }"));
    EXPECT_EQ(written.count("\\u30002?"), 1);
    EXPECT_EQ(writeRtf(back), written);
    // Without its list, the marker is the paragraph's text again.
    listAt(doc, 0)->remove(doc.begin());
    const QByteArray plain = writeRtf(doc);
    EXPECT_FALSE(plain.contains("{\\listtext \\u30002?")) << plain.toStdString();
    EXPECT_TRUE(plain.contains("\\u30002?\\u12289?\\tab "));
}

} // namespace
} // namespace nib::test
