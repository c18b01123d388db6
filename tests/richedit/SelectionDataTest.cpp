// What the editor offers for its selection: the text at once, the rich forms while the
// document is unchanged, and everything kept once the clipboard holds it.
#include "tests/support/GuiTest.h"

#include "richedit/SelectionData.h"
#include "richedit/TRichEdit98.h"

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace nib::test {
namespace {

class SelectionOffer : public GuiTest {
protected:
    SelectionOffer() {
        editor.setHtml(QStringLiteral("<p>un <b>deux</b>&nbsp;trois</p><p>quatre</p>"));
    }
    // "deux trois" and the next paragraph.
    QTextCursor selection() {
        QTextCursor c(editor.document());
        c.setPosition(3);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        return c;
    }
    TRichEdit98 editor;
};

TEST_F(SelectionOffer, RichFormsAreMadeFromTheDocumentOnlyWhileItIsUnchanged) {
    SelectionData asked(selection(), "here");
    SelectionData late(selection(), "here");
    EXPECT_EQ(asked.text(), QStringLiteral("deux trois\nquatre"));
    EXPECT_TRUE(asked.hasHtml());
    EXPECT_TRUE(asked.html().contains(QStringLiteral("font-weight:700")))
        << asked.html().toStdString();
    const QByteArray rtf = asked.data(SelectionData::kRtf);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\b ")) << rtf.toStdString();
    EXPECT_EQ(asked.data(SelectionData::kOrigin), QByteArray("here"));

    QTextCursor(editor.document()).insertText(QStringLiteral("zéro "));
    // Made before the change: kept. Asked for after it: the text alone, as it was.
    EXPECT_TRUE(asked.html().contains(QStringLiteral("deux")));
    EXPECT_EQ(late.formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(late.html(), QString());
    EXPECT_EQ(late.text(), QStringLiteral("deux trois\nquatre"));
}

TEST_F(SelectionOffer, ACopyKeepsItsFormsThroughLaterEdits) {
    editor.setTextCursor(selection());
    editor.copy();
    const QMimeData* held = QApplication::clipboard()->mimeData();
    ASSERT_NE(qobject_cast<const SelectionData*>(held), nullptr);
    editor.selectAll();
    editor.textCursor().removeSelectedText();
    ASSERT_TRUE(editor.toPlainText().isEmpty());

    TRichEdit98 other;
    other.paste();
    EXPECT_EQ(other.toPlainText(), QStringLiteral("deux trois\nquatre"));
    QTextCursor bold(other.document());
    bold.setPosition(1);
    EXPECT_TRUE(bold.charFormat().fontWeight() >= QFont::Bold) << "the bold came along";
}

TEST(SelectionText, IsThePlainTextQtGivesForADocument) {
    const QString selected = QStringLiteral("a\u00A0b\u2029c\u2028d") + QChar(0xfdd0) +
                             QStringLiteral("e") + QChar(0xfdd1);
    EXPECT_EQ(plainTextOfSelection(selected), QStringLiteral("a b\nc\nd\ne\n"));
}

} // namespace
} // namespace nib::test
