// Hidden text stays out of the editor's text but survives opening and saving a file.
#include "tests/support/GuiTest.h"

#include "richedit/TRichEdit98.h"
#include "richedit/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace nib::test {
namespace {

class RtfHiddenText : public GuiTest {};

// Hidden runs as "[text]" where they are kept, bold ones as "[*text*]", paragraphs
// ending in "|".
QString runs(const QVariant& value) {
    QString out;
    const QVariantList list = value.toList();
    // The list alternates text and format, so it is read in pairs; a trailing odd element is
    // skipped by the i + 1 bound, and any weight of 600 or more counts as bold.
    for (qsizetype i = 0; i + 1 < list.size(); i += 2) {
        const bool bold = list[i + 1].value<QTextFormat>().toCharFormat().fontWeight() >= 600;
        out += bold ? QStringLiteral("[*%1*]").arg(list[i].toString())
                    : QStringLiteral("[%1]").arg(list[i].toString());
    }
    return out;
}

// Hidden runs ride on the visible fragments and blocks as properties, so the layout string puts a
// fragment's "before" runs ahead of its text and its "after" runs behind it, with a block's end
// runs just before the "|"; for "ab{\v secret}cd" this gives "ab[secret]cd|".
QString layout(const QTextDocument& doc) {
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            out += runs(f.property(RtfHiddenBefore)) + it.fragment().text() +
                   runs(f.property(RtfHiddenAfter));
        }
        out += runs(b.blockFormat().property(RtfHiddenAtEnd)) + u'|';
    }
    return out;
}

// Each case is read, checked, saved, read again and checked, and the second save must match the
// first byte for byte, so the hidden runs neither move nor multiply over a round trip.
TEST_F(RtfHiddenText, SurvivesAReadAndAWrite) {
    struct Case {
        const char* rtf;
        QString visible;
        QString kept;
    };
    // The cases cover a run before a paragraph break, after the last break, on a paragraph with no
    // visible text, on a document with no visible text at all, a \v ... \v0 toggle inside a group,
    // and escapes, braces and a surrogate pair inside hidden text.
    const Case cases[] = {
        {"{\\rtf1 ab{\\v secret}cd\\par}", "abcd", "ab[secret]cd|"},
        {"{\\rtf1 ab{\\v tail}\\par cd\\par}", "ab\ncd", "ab[tail]|cd|"},
        {"{\\rtf1 ab\\par cd{\\v end}}", "ab\ncd", "ab|cd[end]|"},
        {"{\\rtf1 ab\\par {\\v end}}", "ab", "ab[end]|"},
        {"{\\rtf1 ab\\par{\\v only}\\par cd\\par}", "ab\n\ncd", "ab|[only]|cd|"},
        {"{\\rtf1 a{\\v\\b bold}b\\par}", "ab", "a[*bold*]b|"},
        {"{\\rtf1 {\\v one}a{\\v two}{\\v\\b three}b\\v four\\v0\\par}", "ab",
         "[one]a[two][*three*]b[four]|"},
        {"{\\rtf1 x{\\v \\u233?t\\'e9 \\{\\}}\\u55357?\\u56832?y\\par}",
         QStringLiteral("x\U0001F600y"), QStringLiteral("x[\u00E9t\u00E9 {}]\U0001F600y|")},
        {"{\\rtf1{\\v lone}}", "", "[lone]|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        QTextDocument doc;
        ASSERT_TRUE(readRtf(c.rtf, doc));
        EXPECT_EQ(doc.toPlainText(), c.visible);
        EXPECT_EQ(layout(doc), c.kept);
        const QByteArray saved = writeRtf(doc);
        QTextDocument back;
        ASSERT_TRUE(readRtf(saved, back));
        EXPECT_EQ(back.toPlainText(), c.visible) << saved.toStdString();
        EXPECT_EQ(layout(back), c.kept) << saved.toStdString();
        EXPECT_EQ(writeRtf(back), saved);
    }
}

// The writer puts a space after each control word, so the bold run comes out as "{\v \b bold}"
// rather than as it was read.
TEST_F(RtfHiddenText, WrittenAsHiddenGroupsInPlace) {
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1 ab{\\v secret}cd{\\v\\b bold}\\par}", doc));
    const QByteArray rtf = writeRtf(doc);
    EXPECT_TRUE(rtf.contains("ab{\\v secret}cd{\\v \\b bold}\\par")) << rtf.toStdString();
}

// The editor shows, counts, finds and exports only the visible text.
TEST_F(RtfHiddenText, InvisibleToTheEditor) {
    TRichEdit98 editor;
    editor.streamIn("{\\rtf1 ab{\\v secret}cd\\par ef{\\v tail}}", StreamFormat::Rtf);
    EXPECT_EQ(editor.text(), QStringLiteral("abcd\nef"));
    // Seven characters: the four of "abcd", the paragraph break and "ef"; neither hidden run adds
    // any.
    EXPECT_EQ(editor.textLength(), 7);
    EXPECT_EQ(QString::fromUtf8(editor.streamOut(StreamFormat::Text)).trimmed(),
              QStringLiteral("abcd\nef"));
    // The caret goes to the start first so each search covers the whole text; both fail because
    // hidden runs are not part of the searchable text.
    editor.select(0, 0);
    EXPECT_FALSE(editor.find(QStringLiteral("secret")));
    EXPECT_FALSE(editor.find(QStringLiteral("tail")));
    const QByteArray rtf = editor.streamOut(StreamFormat::Rtf);
    EXPECT_TRUE(rtf.contains("{\\v secret}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("{\\v tail}")) << rtf.toStdString();
}

// Text typed beside the carrier, or a paragraph split, does not copy the hidden runs.
TEST_F(RtfHiddenText, EditingDoesNotDuplicateIt) {
    TRichEdit98 editor;
    editor.streamIn("{\\rtf1 ab{\\v secret}cd{\\v tail}\\par}", StreamFormat::Rtf);
    // Trace: "abcd" with "secret" between b and c and "tail" after d; XY goes after "abc", the
    // break after "a", and Z at the end, giving "a\nbcXYdZ", while each hidden run is still
    // written exactly once.
    editor.select(3, 0);
    editor.replaceSelection(QStringLiteral("XY"));
    editor.select(1, 0);
    editor.replaceSelection(QStringLiteral("\n"));
    editor.select(editor.textLength(), 0);
    editor.replaceSelection(QStringLiteral("Z"));
    const QByteArray rtf = editor.streamOut(StreamFormat::Rtf);
    EXPECT_EQ(rtf.count("{\\v secret}"), 1) << rtf.toStdString();
    EXPECT_EQ(rtf.count("{\\v tail}"), 1) << rtf.toStdString();
    EXPECT_EQ(editor.text(), QStringLiteral("a\nbcXYdZ"));
}

} // namespace
} // namespace nib::test
