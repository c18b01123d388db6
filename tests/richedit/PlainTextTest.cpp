// Plain text files: the encodings and line ends that are read, and what is written.
#include "richedit/PlainText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <gtest/gtest.h>

namespace nib {
namespace {

TEST(PlainText, ReadsUtf8OrWindows1252WithAnyLineEnd) {
    struct Case {
        QByteArray bytes;
        const char16_t* text;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBFhello", u"hello"},
        {"caf\xC3\xA9", u"café"},
        {"caf\xE9 \x80", u"café €"}, // not UTF-8: Windows-1252
        {"\xEF\xBB\xBF"
         "caf\xE9",
         u"caf\uFFFD"}, // a byte-order mark says UTF-8 whatever follows
        {"a\r\nb\rc\nd", u"a\nb\nc\nd"},
        {"a\r\n\r\n", u"a\n\n"},
        {"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeTextFile(c.bytes), QString::fromUtf16(c.text)) << c.bytes.toStdString();
}

TEST(PlainText, WritesUtf8WithoutObjects) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Été"));
    c.insertImage(QTextImageFormat());
    c.insertText(QString(QChar::LineSeparator) + QStringLiteral("x"));
    c.insertBlock();
    c.insertText(QStringLiteral("\u4E2D"));
    EXPECT_EQ(encodeTextFile(documentPlainText(doc)),
              QByteArray("\xC3\x89t\xC3\xA9\nx\n\xE4\xB8\xAD"));
}

} // namespace
} // namespace nib
