// What other programs put in RTF that a read and a write keep: list indents and markers,
// and the parts of a document the editor does not show.
#include "tests/support/GuiTest.h"

#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include <QTextBlock>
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

} // namespace
} // namespace nib::test
