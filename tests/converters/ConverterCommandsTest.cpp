// The "Importer" and "Exporter" commands of the main window, with a real converter library.
#include "converters/ConversionMessages.h"
#include "converters/ConverterGlue.h"
#include "richedit/TRichEdit98.h"
#include "tests/converters/ConverterTestSupport.h"
#include "tests/support/FormTest.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace nib::test {
namespace {

// The path of the test converter library, given by the build.
const QString Full = QStringLiteral(TEST_CONVERTER_FULL);

// Registers two converters for both import and export before the form starts. TearDown unloads the
// converter before the form is torn down.
class ConverterCommandsTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The fourth field lists extensions: "noexport" shows as "*.tst;*.doc" in the filter,
        // while "full", which has none, shows "*.tst".
        const std::vector<ConverterEntry> entries = {
            {"full", "Test", TEST_CONVERTER_FULL},
            {"noexport", "Sans export", TEST_CONVERTER_NOEXPORT, "tst doc"}};
        registry.use(temp.write(
            "machine.ini", TestRegistry::convertersText(ConverterDirection::Import, entries) +
                               TestRegistry::convertersText(ConverterDirection::Export, entries)));
        resetControl(Full);
        start();
    }
    void TearDown() override {
        UnloadConverter();
        FormTest::TearDown();
    }
    TForm1& f() { return *form; }
    TPageControl& pages() { return *f().PageControl1; }

    // temp belongs to the FormTest base, so it exists by the time registry is built from it.
    TestRegistry registry{temp};
};

// Two imports of the same file each open a new page. The second answer in each Answer::file_ is
// the filter entry, counting from 1.
TEST_F(ConverterCommandsTest, ImportOpensEachTimeANewPageNamedAfterTheFile) {
    const QString file = temp.write("lettre.tst", "{\\rtf1\\ansi Bonjour}");
    prompter().then(Answer::file_(file, 1)).then(Answer::file_(file, 1));
    f().Importer1Click();
    f().Importer1Click();

    ASSERT_EQ(prompter().asked.size(), 2u);
    EXPECT_EQ(prompter().asked[0].kind, "open");
    EXPECT_EQ(prompter().asked[0].caption, "Importer RTF de...");
    EXPECT_EQ(prompter().asked[0].text, "Test|*.tst|Sans export|*.tst;*.doc");
    // Both imports must add a page rather than reuse one.
    ASSERT_EQ(pages().pageCount(), 3); // the untitled page of the start, then two imports
    for (int i : {1, 2}) {
        EXPECT_EQ(pages().caption(i), "lettre.tst");
        // Named after the file, but not its page: saving asks where, never over the original.
        EXPECT_TRUE(pages().page(i)->isUntitled());
        EXPECT_TRUE(pages().page(i)->editor()->text().contains("Bonjour"));
        EXPECT_FALSE(pages().page(i)->editor()->modified());
    }
    EXPECT_EQ(pages().currentIndex(), 2);
    EXPECT_EQ(f().sbarPanels[0]->text(), "L: 1");
    EXPECT_TRUE(f().Close1->isEnabled());

    // Typing marks the imported page changed: its events are attached.
    QTest::keyClicks(f().activeEditor(), "x");
    EXPECT_EQ(pages().caption(2), "lettre.tst*");
}

// With formatResult at 0 the converter rejects the file. The message is answered OK, and the new
// page stays, empty and named after the file.
TEST_F(ConverterCommandsTest, FailedImportLeavesAnEmptyPageAfterItsMessage) {
    test::controlOf(Full)->formatResult = 0;
    const QString file = temp.write("autre.tst", "{\\rtf1 pas pour moi}");
    prompter().then(Answer::file_(file, 1)).then(Answer::button_(ButtonOk));
    f().Importer1Click();
    EXPECT_EQ(prompter().messages(), QStringList{wrongFormatText(file, "Test")});
    ASSERT_EQ(pages().pageCount(), 2);
    EXPECT_EQ(pages().activeCaption(), "autre.tst");
    EXPECT_EQ(f().activeEditor()->text(), "");
}

// Ouvrir gives the page a file of its own; typing marks it changed before the export.
TEST_F(ConverterCommandsTest, ExportWritesACopyAndThePageKeepsItsOwnFile) {
    const QString own = temp.write("original.rtf", "{\\rtf1\\ansi Texte\\par}");
    prompter().then(Answer::file_(own, 1));
    f().Ouvrir1Click();
    QTest::keyClicks(f().activeEditor(), "Exporte ");
    ASSERT_EQ(pages().activeCaption(), "original.rtf*");
    const QString target = temp.path("sortie.tst");
    prompter().then(Answer::file_(target, 1));
    f().Exporter1Click();

    EXPECT_EQ(prompter().asked[1].kind, "save");
    EXPECT_EQ(prompter().asked[1].caption, "Exporter RTF vers...");
    // The exported file holds exactly the editor's RTF.
    EXPECT_EQ(temp.read("sortie.tst"), f().activeEditor()->streamOut(StreamFormat::Rtf));
    // The edits are still the page's own and still unsaved.
    EXPECT_EQ(pages().activeCaption(), "original.rtf*");
    EXPECT_EQ(pages().activePage()->path(), own);
    EXPECT_TRUE(f().activeEditor()->modified());

    // "Enregistrer" writes the page's file, never the exported one.
    f().Enregistrer1Click();
    EXPECT_TRUE(temp.read("original.rtf").contains("Exporte"));
    EXPECT_TRUE(temp.read("sortie.tst").startsWith("{\\rtf"));

    // Exporting over an existing file asks first; No writes nothing.
    const QByteArray before = temp.read("sortie.tst");
    QTest::keyClicks(f().activeEditor(), "encore ");
    // The export target now exists, so an overwrite question follows; answering No leaves the file
    // as it was.
    prompter().then(Answer::file_(target, 1)).then(Answer::button_(ButtonNo));
    f().Exporter1Click();
    EXPECT_EQ(temp.read("sortie.tst"), before);
}

// Entry 2 is "Sans export", which cannot export. The failure message names the target, and the
// page stays untitled and unsaved.
TEST_F(ConverterCommandsTest, FailedExportLeavesThePageAsItWas) {
    QTest::keyClicks(f().activeEditor(), "Texte");
    const QString target = temp.path("sortie.doc");
    prompter().then(Answer::file_(target, 2)).then(Answer::button_(ButtonOk));
    f().Exporter1Click();
    EXPECT_EQ(prompter().messages(), QStringList{exportFailedText(target, cannotExportReason())});
    EXPECT_EQ(pages().activeCaption(), "sans titre1*");
    EXPECT_EQ(pages().activePage()->hint(), "sans titre1");
    EXPECT_TRUE(f().activeEditor()->modified());
}

// Both dialogs are cancelled: no page is added and the caption loses no state.
TEST_F(ConverterCommandsTest, CancelledDialogsChangeNothing) {
    prompter().then(Answer::cancel()).then(Answer::cancel());
    f().Importer1Click();
    f().Exporter1Click();
    EXPECT_EQ(pages().pageCount(), 1);
    EXPECT_EQ(pages().activeCaption(), "sans titre1");
}

// Uses the shipped converter registry instead of the test one.
TEST_F(ConverterCommandsTest, ShippedConvertersWorkFromTheMenus) {
    registry.use(QStringLiteral(SHIPPED_REGISTRY));
    // The dialog reports the chosen entry of its filter, counting from 1.
    auto entryOf = [](ConverterDirection direction, const QString& name) {
        QStringList names;
        BuildConverterList(direction, &names);
        return int(names.indexOf(name)) + 1;
    };
    const QString notes = temp.write("notes.md", "# Titre\n\nDu **gras** et du *penché*.\n");
    prompter().then(Answer::file_(notes, entryOf(ConverterDirection::Import, "Markdown")));
    f().Importer1Click();
    EXPECT_TRUE(prompter().asked[0].text.contains("Markdown|*.md;*.markdown"));
    EXPECT_EQ(pages().activeCaption(), "notes.md");
    // Markdown markup is gone, and the heading and paragraph are joined by one newline.
    EXPECT_EQ(f().activeEditor()->text(), "Titre\nDu gras et du penché.");

    const QString page = temp.path("notes.html");
    prompter().then(Answer::file_(page, entryOf(ConverterDirection::Export, "Page HTML")));
    f().Exporter1Click();
    EXPECT_EQ(pages().activeCaption(), "notes.md");
    const QString html = QString::fromUtf8(temp.read("notes.html"));
    // Allows an optional span between the strong tag and the word.
    EXPECT_TRUE(html.contains(QRegularExpression("<strong>(<span[^>]*>)?gras<")))
        << html.toStdString();
    EXPECT_EQ(prompter().messages(), QStringList{});
}

// With an empty registry, each command shows a message that is answered OK, and no page is added.
TEST_F(ConverterCommandsTest, WithoutConvertersTheCommandsSaySoInsteadOfAnEmptyDialog) {
    registry.use(temp.write("empty.ini", ""));
    prompter().then(Answer::button_(ButtonOk)).then(Answer::button_(ButtonOk));
    f().Importer1Click();
    f().Exporter1Click();
    ASSERT_EQ(prompter().asked.size(), 2u);
    EXPECT_EQ(prompter().asked[0].kind, "message");
    EXPECT_EQ(prompter().asked[1].kind, "message");
    EXPECT_EQ(pages().pageCount(), 1);
}

} // namespace
} // namespace nib::test
