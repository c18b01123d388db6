// The RTF writer: the rich edit control's layout of a file, and every attribute the
// editor's commands can set surviving a write and a read.
#include "tests/support/GuiTest.h"

#include "richedit/TRichEdit98.h"
#include "richedit/rtf/Rtf.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

namespace nib::test {
namespace {

class RtfWriter : public GuiTest {};

TEST_F(RtfWriter, WritesTheControlsLayout) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Été {x} \\ \u4E2D\U0001F600\tz\u0081\u0178\nsecond"));
    // Text without a font of its own is written without one: no default font either.
    QTextCursor(&doc).insertText(QStringLiteral("Arial "), [] {
        QTextCharFormat arial;
        arial.setFontFamilies({QStringLiteral("Arial")});
        return arial;
    }());
    // The document holds the inserted run "Arial " followed by the two plain paragraphs, so one
    // run has a font and the rest has none.
    const QByteArray rtf = writeRtf(doc);
    // The font table's first entry is \f1, so no \f0 default font precedes Arial.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\nouicompat{\\fonttbl{\\f1"))
        << rtf.toStdString();
    // The Arial run is closed by \plain, which resets the character formatting for the font-less
    // text that follows it.
    EXPECT_TRUE(rtf.contains(" Arial \\plain\\fs")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("{\\colortbl ;"));
    EXPECT_TRUE(rtf.contains("\\viewkind4\\uc1"));
    EXPECT_TRUE(rtf.contains(
        "\\'c9t\\'e9 \\{x\\} \\\\ \\u20013?\\u-10179?\\u-8704?\\tab z\\u129?\\'9f\\par"))
        << rtf.toStdString();
    // There is one \par and line break for each of the two paragraphs, and one \pard for each.
    EXPECT_EQ(rtf.count("\\par\n"), 2);
    EXPECT_EQ(rtf.count("\\pard"), 2);
    QTextDocument back;
    ASSERT_TRUE(readRtf(rtf, back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    QTextCursor at(&back);
    // charFormat reports the character before the cursor. Index 7 is the "t" of "Été", past the
    // six characters of "Arial ".
    at.setPosition(8);
    EXPECT_TRUE(at.charFormat().fontFamilies().toStringList().isEmpty());
}

// Other readers carry a raised run that is still open over the end of its paragraph.
TEST_F(RtfWriter, RaisedTextEndsBeforeItsParagraph) {
    QTextDocument doc;
    // The \super group closes before \par, so the raised run is "2" alone.
    ASSERT_TRUE(readRtf("{\\rtf1 x{\\super 2}\\par y\\par}", doc));
    const QByteArray rtf = writeRtf(doc);
    // The writer closes the raised run with \nosupersub before the paragraph mark.
    EXPECT_TRUE(rtf.contains("\\super 2\\nosupersub\\par")) << rtf.toStdString();
    // The run is not left open into the second paragraph and closed there.
    EXPECT_FALSE(rtf.contains("\\nosupersub y")) << rtf.toStdString();
}

// Every character and paragraph attribute the commands set, read back the same.
TEST_F(RtfWriter, EditorAttributesSurviveAWriteAndARead) {
    TRichEdit98 editor;
    editor.setPlainText(QStringLiteral("one two three four five six seven\nparagraph"));
    struct Case {
        int start;
        int length;
        CharFormat format;
    };
    // Builds a CharFormat whose mask names the one attribute that the setter lambda fills in.
    const auto fmt = [](unsigned mask, auto set) {
        CharFormat c;
        c.mask = mask;
        set(c);
        return c;
    };
    // Each case covers one word of the first line: "one" is 0..3, "two" is 4..7, "three" is 8..13,
    // and so on up to "seven" at 28..33.
    const std::vector<Case> cases = {
        {0, 3, fmt(CFM_STYLES, [](CharFormat& c) { c.styles = fsBold | fsItalic; })},
        {4, 3, fmt(CFM_STYLES, [](CharFormat& c) { c.styles = fsUnderline | fsStrikeOut; })},
        {8, 5,
         fmt(CFM_VERTICAL, [](CharFormat& c) { c.vertical = VerticalPosition::Superscript; })},
        {14, 4, fmt(CFM_VERTICAL, [](CharFormat& c) { c.vertical = VerticalPosition::Subscript; })},
        {19, 4,
         fmt(CFM_COLOR,
             [](CharFormat& c) {
                 c.autoColor = false;
                 c.color = QColor(10, 20, 30);
             })},
        {24, 3, fmt(CFM_BACKCOLOR, [](CharFormat& c) { c.backColor = QColor(255, 255, 0); })},
        {28, 5,
         fmt(CFM_FACE | CFM_SIZE,
             [](CharFormat& c) {
                 c.faceName = QStringLiteral("Liberation Mono");
                 c.heightTwips = 360;
             })},
    };
    for (const Case& c : cases) {
        editor.select(c.start, c.length);
        editor.setSelCharFormat(c.format);
    }
    // Position 34 is the start of "paragraph": 33 characters plus the line break.
    editor.select(34, 0);
    ParaFormat para;
    para.mask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT | PFM_NUMBERING;
    para.alignment = Alignment::Center;
    // The start indent and offset are set to zero, so the bullet is the only change to the
    // paragraph's left edge.
    para.startIndentTwips = 0;
    para.offsetTwips = 0;
    // 567 twips is about one centimetre.
    para.rightIndentTwips = 567;
    para.numbering = PFN_BULLET;
    editor.setParaFormat(para);

    TRichEdit98 back;
    back.streamIn(editor.streamOut(StreamFormat::Rtf), StreamFormat::Rtf);
    ASSERT_EQ(back.text(), editor.text());
    // Both sides are read through selCharFormat, so whatever the editor makes of a set value is
    // compared with itself after the round trip.
    for (const Case& c : cases) {
        editor.select(c.start, c.length);
        back.select(c.start, c.length);
        const CharFormat want = editor.selCharFormat();
        const CharFormat got = back.selCharFormat();
        EXPECT_EQ(got.styles, want.styles) << c.start;
        EXPECT_EQ(got.vertical, want.vertical) << c.start;
        EXPECT_EQ(got.autoColor, want.autoColor) << c.start;
        EXPECT_EQ(got.color, want.color) << c.start;
        EXPECT_EQ(got.backColor, want.backColor) << c.start;
        EXPECT_EQ(got.faceName, want.faceName) << c.start;
        EXPECT_EQ(got.heightTwips, want.heightTwips) << c.start;
    }
    back.select(34, 0);
    const ParaFormat p = back.paraFormat();
    EXPECT_EQ(p.alignment, Alignment::Center);
    EXPECT_EQ(p.rightIndentTwips, 567);
    EXPECT_EQ(p.numbering, PFN_BULLET);
}

TEST_F(RtfWriter, ListsTablesLinksAndInsertedPictures) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("intro"));
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListUpperRoman);
    c.insertBlock();
    c.createList(numbered);
    c.insertText(QStringLiteral("first"));
    c.insertBlock();
    c.insertText(QStringLiteral("second"));
    c.insertBlock();
    // Takes the fourth block out of the list, so "site" is an ordinary paragraph.
    c.currentList()->remove(c.block());
    // Clears the indent left by the list as well.
    c.setBlockFormat(QTextBlockFormat());
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/?q=\"a\""));
    c.insertText(QStringLiteral("site"), link);
    c.insertText(QStringLiteral(" "), QTextCharFormat());
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:pic")), picture);
    QTextImageFormat image;
    image.setName(QStringLiteral("mem:pic"));
    c.insertImage(image);
    QTextTable* table = c.insertTable(2, 2);
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("cell"));

    const QByteArray rtf = writeRtf(doc);
    // The first item of an upper-roman list gets the marker text "I." followed by a tab.
    EXPECT_TRUE(rtf.contains("\\ls1\\ilvl0{\\listtext I.\\tab}first")) << rtf.toStdString();
    // The quotes in the URL are written as \" in the field instruction. The backslash is itself
    // escaped for RTF.
    EXPECT_TRUE(
        rtf.contains("{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/?q=\\\\\"a\\\\\"\"}}"))
        << rtf.toStdString();
    // 6 × 4 pixels at 15 twips each give the goal size of 90 × 60 twips.
    EXPECT_TRUE(rtf.contains("{\\pict\\pngblip\\picw6\\pich4\\picwgoal90\\pichgoal60"));
    EXPECT_TRUE(rtf.contains("\\cellx"));
    // There is one \row for each of the two table rows.
    EXPECT_EQ(rtf.count("\\row"), 2);

    QTextDocument back;
    ASSERT_TRUE(readRtf(rtf, back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    const QTextBlock first = back.findBlockByNumber(1);
    ASSERT_TRUE(first.textList());
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListUpperRoman);
    // Both items must come back in the same list, not in two one-item lists.
    EXPECT_EQ(first.textList(), back.findBlockByNumber(2).textList());
    QTextCursor at(&back);
    // The +1 puts the cursor after the first character of "site", because charFormat reports the
    // character before the cursor.
    at.setPosition(back.toPlainText().indexOf(QStringLiteral("site")) + 1);
    EXPECT_EQ(at.charFormat().anchorHref(), link.anchorHref());
    at.setPosition(back.toPlainText().indexOf(QChar::ObjectReplacementCharacter) + 1);
    const QImage read =
        back.resource(QTextDocument::ImageResource, QUrl(at.charFormat().toImageFormat().name()))
            .value<QImage>();
    EXPECT_EQ(read.size(), QSize(6, 4));
}

// Pages from outside can carry any measure; what is written stays a measure a reader takes
// (in range, cell edges in order), whatever was asked.
TEST_F(RtfWriter, MeasuresFarPastAnyPageAreHeldInRange) {
    QTextDocument doc;
    // These widths, margins and image sizes lie far outside any int twip value, and some are
    // negative.
    doc.setHtml("<table><tr><td width=\"1e30\">a</td><td width=\"99999999999\">b</td>"
                "<td width=\"-1e300\">c</td></tr></table>"
                "<p style=\"margin-left:1e300px; text-indent:-1e300px\">d</p>"
                "<p><img width=\"2147483647\" height=\"1e20\" src=\"x\"></p>");
    QTextCursor(&doc).insertImage(QImage(2, 2, QImage::Format_RGB32));
    const QByteArray rtf = writeRtf(doc);
    // Cell edges are checked across every \cellx in order; each must be greater than the one
    // before.
    long long lastEdge = 0;
    for (const QByteArray word : {"cellx", "li", "fi", "picwgoal", "pichgoal"}) {
        SCOPED_TRACE(word.constData());
        for (qsizetype at = rtf.indexOf("\\" + word); at >= 0;
             at = rtf.indexOf("\\" + word, at + 1)) {
            // Scans the signed number that follows the control word.
            qsizetype end = at + 1 + word.size();
            while (end < rtf.size() && (rtf[end] == '-' || std::isdigit(uchar(rtf[end]))))
                ++end;
            bool ok = false;
            const long long value =
                rtf.mid(at + 1 + word.size(), end - at - 1 - word.size()).toLongLong(&ok);
            // A control word with no number after it is skipped.
            if (!ok) continue; // a longer word, such as \\lin
            // 2147483647 is the largest 32-bit signed int.
            EXPECT_LE(std::llabs(value), 2147483647LL);
            if (word == "cellx") {
                EXPECT_GT(value, lastEdge);
                lastEdge = value;
            }
        }
    }
    // Ensures the table was written at all, so the ordering check had something to test.
    EXPECT_GT(lastEdge, 0);
}

} // namespace
} // namespace nib::test
