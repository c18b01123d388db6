// The Word converter needs the office suite: with one it converts, without one it says so.
#include "converters/ConversionMessages.h"
#include "converters/ConverterGlue.h"
#include "richedit/TRichEdit98.h"
#include "tests/converters/ShippedConvertersFixture.h"

#include <QStandardPaths>

namespace nib {
namespace {

class WordConverterTest : public test::ShippedConvertersFixture {
protected:
    // Looks for either office suite executable on the search path.
    static bool haveOfficeSuite() {
        return !QStandardPaths::findExecutable("soffice").isEmpty() ||
               !QStandardPaths::findExecutable("libreoffice").isEmpty();
    }
};

// Without an office suite, both the export and the import fail, and each shows one message saying
// no suite is installed.
TEST_F(WordConverterTest, WithoutOfficeSuiteBothDirectionsSaySo) {
    if (haveOfficeSuite()) GTEST_SKIP() << "an office suite is installed here";
    TRichEdit98 editor;
    editor.setPlainText("Bonjour");
    // One OK answer is queued for each of the two expected messages.
    prompter().then(test::Answer::button_(ButtonOk)).then(test::Answer::button_(ButtonOk));
    EXPECT_FALSE(
        ExportWithConverter(temp.path("x.docx"), "Document Word 2007 (suite bureautique)", editor));
    const QString docx = temp.write("y.docx", QByteArray("PK\x03\x04 not really a document", 30));
    EXPECT_FALSE(ImportWithConverter(docx, "Document Word (suite bureautique)", editor));
    ASSERT_EQ(prompter().messages().size(), 2);
    for (const QString& m : prompter().messages())
        EXPECT_TRUE(m.contains("aucune suite bureautique n'est installée")) << m.toStdString();
    // A failed export leaves no file behind.
    EXPECT_FALSE(QFile::exists(temp.path("x.docx")));
    // A failed import leaves the editor's text untouched.
    EXPECT_EQ(editor.text(), "Bonjour");
}

TEST_F(WordConverterTest, WithOfficeSuiteADocumentGoesThereAndBack) {
    if (!haveOfficeSuite()) GTEST_SKIP() << "no office suite installed here";
    TRichEdit98 editor;
    editor.setPlainText("Bonjour de Nib");
    ASSERT_TRUE(
        ExportWithConverter(temp.path("x.docx"), "Document Word 2007 (suite bureautique)", editor));
    TRichEdit98 back;
    ASSERT_TRUE(
        ImportWithConverter(temp.path("x.docx"), "Document Word (suite bureautique)", back));
    EXPECT_TRUE(back.text().contains("Bonjour de Nib"));
}

// A plain text file named .doc is turned away with the wrong-format message built for that file
// and converter, and with no other message.
TEST_F(WordConverterTest, FilesOfAnotherKindAreRefused) {
    TRichEdit98 editor;
    const QString text = temp.write("faux.doc", "just some text, not a word document");
    prompter().then(test::Answer::button_(ButtonOk));
    EXPECT_FALSE(ImportWithConverter(text, "Document Word (suite bureautique)", editor));
    EXPECT_EQ(prompter().messages(),
              QStringList{wrongFormatText(text, "Document Word (suite bureautique)")});
}

} // namespace
} // namespace nib
