// The editor's streaming: whole document and selection, in and out, RTF and text.
#include "tests/support/GuiTest.h"

#include "richedit/TRichEdit98.h"

#include <QTextBlock>

#include <gtest/gtest.h>

namespace nib::test {
namespace {

class EditorStreaming : public GuiTest {
protected:
    TRichEdit98 editor;
};

TEST_F(EditorStreaming, ReadsRtfOrFallsBackToPlainText) {
    // The RTF reader turns each \par into a paragraph, so the text has two lines.
    editor.streamIn("{\\rtf1\\ansi {\\b bold}\\par next\\par}", StreamFormat::Rtf);
    EXPECT_EQ(editor.text(), QStringLiteral("bold\nnext"));
    editor.select(0, 1);
    EXPECT_EQ(editor.selCharFormat().styles, unsigned(fsBold));
    // Not RTF (the extension does not matter): shown as the text it is.
    editor.streamIn("{\\rt not rtf}\r\nline caf\xE9", StreamFormat::Rtf);
    EXPECT_EQ(editor.text(), QStringLiteral("{\\rt not rtf}\nline café"));
    // With Text, even valid RTF is taken literally.
    editor.streamIn("{\\rtf1 \\b as text}", StreamFormat::Text);
    EXPECT_EQ(editor.text(), QStringLiteral("{\\rtf1 \\b as text}"));
}

TEST_F(EditorStreaming, SelectionInAndOut) {
    editor.streamIn("{\\rtf1 start end\\par}", StreamFormat::Rtf);
    // The caret sits just before "end".
    editor.select(6, 0);
    // The last argument replaces only the selection, here an empty one at the caret.
    editor.streamIn("{\\rtf1 {\\i middle }}", StreamFormat::Rtf, true);
    EXPECT_EQ(editor.text(), QStringLiteral("start middle end"));
    editor.select(6, 6);
    EXPECT_EQ(editor.selCharFormat().styles, unsigned(fsItalic));
    // Only the selected "middle" is written, still as a complete RTF document.
    const QByteArray part = editor.streamOut(StreamFormat::Rtf, true);
    EXPECT_TRUE(part.startsWith("{\\rtf1"));
    EXPECT_TRUE(part.contains("\\i middle"));
    EXPECT_FALSE(part.contains("start"));
    EXPECT_EQ(editor.streamOut(StreamFormat::Text, true), QByteArray("middle"));
    editor.select(0, 5);
    // UTF-8 bytes replace the selected "start".
    editor.streamIn("caf\xC3\xA9", StreamFormat::Text, true);
    EXPECT_EQ(editor.text(), QStringLiteral("café middle end"));
}

TEST_F(EditorStreaming, TextOutIsUtf8WithLineFeeds) {
    editor.setPlainText(QStringLiteral("Ça\nva"));
    // The literal is split so that the hex escape \x87 stops there and is not followed by the "a".
    EXPECT_EQ(editor.streamOut(StreamFormat::Text), QByteArray("\xC3\x87"
                                                               "a\nva"));
}

TEST_F(EditorStreaming, OutputFormSwitchesOnlyWhenAsked) {
    editor.setPlainText(QStringLiteral("x"));
    // RTF is the output form until setOutputFormat changes it.
    EXPECT_EQ(editor.outputFormat(), StreamFormat::Rtf);
    EXPECT_TRUE(editor.outputContent().startsWith("{\\rtf1"));
    editor.setOutputFormat(StreamFormat::Text);
    EXPECT_EQ(editor.outputContent(), QByteArray("x"));
}

TEST_F(EditorStreaming, RewritingTheDocumentKeepsItsFormatting) {
    // What the AutoURL switch does: write the document out and read it back.
    editor.streamIn("{\\rtf1\\ansi{\\colortbl ;\\red200\\green0\\blue0;}\\pard\\qc{\\cf1\\b red} "
                    "{\\field{\\*\\fldinst HYPERLINK \"http://a.b\"}{\\fldrslt link}}\\par}",
                    StreamFormat::Rtf);
    const QByteArray once = editor.streamOut(StreamFormat::Rtf);
    editor.clearAll();
    editor.streamIn(once, StreamFormat::Rtf);
    // A second write after reading the first back gives the same bytes, so the rewrite loses
    // nothing.
    EXPECT_EQ(editor.streamOut(StreamFormat::Rtf), once);
    editor.select(0, 1);
    // The first character keeps its colour table colour \cf1 and its centred paragraph.
    EXPECT_EQ(editor.selCharFormat().color, QColor(200, 0, 0));
    EXPECT_EQ(editor.paraFormat().alignment, Alignment::Center);
}

} // namespace
} // namespace nib::test
