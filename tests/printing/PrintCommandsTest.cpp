// The main window's print, preview and page setup commands.
#include "PrintTestSupport.h"

#include "printing/TRichPreviewForm.h"
#include "tests/support/FormTest.h"
#include "workspace/TPageControl.h"

#include <QAction>

namespace nib::test {
namespace {

// Preview windows are top-level and outlive the commands that open them, so TearDown deletes any
// left open before the base fixture tears down; later tests that scan the top-level widgets then
// see only their own previews.
class PrintCommands : public FormTest {
protected:
    void TearDown() override {
        deletePreviews();
        FormTest::TearDown();
    }
};

TEST_F(PrintCommands, PrintsTheActiveDocumentTitledWithItsCaption) {
    // The job goes to the installed printer instead of the PDF file named by the queued answer, so
    // the test is skipped there.
    if (printerInstalled()) GTEST_SKIP() << "a printer is installed: printing would reach it";
    TForm1& f = start();
    ASSERT_TRUE(f.activeEditor());
    // The engine expands the placeholders on each page: "{$TITLE}" becomes the document's caption
    // and "{$PAGE}" the page number, here giving "Page 1".
    f.RichPrinter1->Header = QStringLiteral("{$TITLE}");
    f.RichPrinter1->Footer = QStringLiteral("Page {$PAGE}");
    f.activeEditor()->insertPlainText(QStringLiteral("Bonjour"));
    const QString caption = f.PageControl1->activeCaption();
    // Typing marked the document modified, so its caption ends in '*'. The checks below show that
    // the title is the caption exactly as the tab shows it, asterisk included.
    ASSERT_TRUE(caption.endsWith(QLatin1Char('*')));

    const QString out = temp.path("doc.pdf");
    // The queued answer is the file picked in the print dialog, and the job writes its PDF there.
    prompter().then(Answer::file_(out));
    f.Imprimer1->trigger();
    const QStringList pages = pdfPages(out);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(caption)) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Bonjour")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1")));
    // The command leaves the caption in the engine as its title after the job.
    EXPECT_EQ(f.RichPrinter1->Title(), caption);
}

TEST_F(PrintCommands, AFailedJobEndsInTheErrorBoxAndTheNextOneRuns) {
    if (printerInstalled()) GTEST_SKIP() << "a printer is installed: printing would reach it";
    TForm1& f = start();
    // The first answer names a file in a folder that does not exist, so writing fails. The second
    // answer dismisses the error box with OK.
    prompter().then(Answer::file_(temp.path("absent/doc.pdf")));
    prompter().then(Answer::button_(ButtonOk));
    f.Imprimer1->trigger();
    // One message box only, naming the path that could not be written.
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages()[0].contains(QStringLiteral("absent/doc.pdf")));
    // The failed job must leave the engine out of the printing state, or the second command below
    // could not start a job.
    EXPECT_FALSE(f.RichPrinter1->Printing());

    prompter().then(Answer::file_(temp.path("doc.pdf")));
    f.Imprimer1->trigger();
    EXPECT_EQ(pdfPages(temp.path("doc.pdf")).size(), 1);
}

TEST_F(PrintCommands, CancellingPrintsNothingAndKeepsTheTitle) {
    TForm1& f = start();
    // A title set beforehand: cancelling the dialog must not replace it with the caption.
    f.RichPrinter1->setTitle(QStringLiteral("avant"));
    Answer cancel = Answer::cancel();
    prompter().then(cancel);
    // The toolbar button, which reaches the same print command as the menu action.
    f.printButton->trigger();
    EXPECT_EQ(f.RichPrinter1->Title(), QStringLiteral("avant"));
    // No PDF at all appears in the temporary folder, so the cancel stopped the job before any
    // output.
    EXPECT_TRUE(QDir(temp.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

TEST_F(PrintCommands, PreviewOpensOnTheDocumentAndPageSetupAsksItsDialog) {
    TForm1& f = start();
    f.Prvisualiser1->trigger();
    TRichPreviewForm* preview = nullptr;
    // The scan keeps the last preview found among the top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TRichPreviewForm*>(w)) preview = p;
    ASSERT_TRUE(preview);
    // A fresh empty document previews as one stored page.
    EXPECT_EQ(preview->storedPages(), 1);
    // Previewing also takes the caption as the engine's title.
    EXPECT_EQ(f.RichPrinter1->Title(), f.PageControl1->activeCaption());

    prompter().then(Answer::cancel());
    f.Miseenpage1->trigger();
    // The prompter's asked list records each dialog shown; the last one must be the page setup
    // dialog.
    ASSERT_FALSE(prompter().asked.empty());
    EXPECT_EQ(prompter().asked.back().kind, QStringLiteral("pageSetup"));
    // A cancelled page setup does not change the engine's left margin.
    EXPECT_DOUBLE_EQ(f.RichPrinter1->MarginLeft(), 25);
}

// A document bringing its own sheet prints on it; page setup opens on it, and the engine's
// own set-up is back once the command is over.
TEST_F(PrintCommands, TheActiveDocumentsOwnPageSetupServesItsCommands) {
    if (printerInstalled()) GTEST_SKIP() << "a printer is installed: printing would reach it";
    TForm1& f = start();
    // RTF measures in twips (1/20 point): a paper width of 16838 and height of 11906 are 841.9 x
    // 595.3 points, which pdfinfo rounds to "842 x 595", and margl2880 is a 144-point left margin.
    f.activeEditor()->streamIn("{\\rtf1\\ansi\\paperw16838\\paperh11906\\margl2880"
                               "\\landscape\\pard Paysage\\par}",
                               StreamFormat::Rtf);
    const QString out = temp.path("doc.pdf");
    prompter().then(Answer::file_(out));
    f.Imprimer1->trigger();
    // pdfinfo reports width x height, so a width greater than the height shows that the sheet is
    // landscape.
    EXPECT_EQ(pdfPageSize(out), QStringLiteral("842 x 595"));
    // The word's left edge lies at the document's 144-point margin, within one point.
    EXPECT_NEAR(pdfWordPosition(out, QStringLiteral("Paysage")).x(), 144, 1);
    // Once the command is over, the engine is back on its own portrait set-up.
    EXPECT_EQ(f.RichPrinter1->Orientation(), QPageLayout::Portrait);

    QPageLayout::Orientation shown = QPageLayout::Portrait;
    Answer cancel = Answer::cancel();
    // The callback sees the printer the dialog opened on, so its orientation shows which page
    // set-up the dialog was given.
    cancel.onPrinter = [&](QPrinter& p) { shown = p.pageLayout().orientation(); };
    prompter().then(cancel);
    f.Miseenpage1->trigger();
    EXPECT_EQ(shown, QPageLayout::Landscape);
    // The document's landscape sheet and 144-point margin do not stay in the engine after the
    // cancelled dialog.
    EXPECT_EQ(f.RichPrinter1->Orientation(), QPageLayout::Portrait);
    EXPECT_DOUBLE_EQ(f.RichPrinter1->MarginLeft(), 25);
}

// Quitting the main window closes the previews too, so nothing keeps the program running;
// a quit the user calls off leaves them open.
TEST_F(PrintCommands, PreviewsCloseWithTheMainWindow) {
    TForm1& f = start();
    // Visible so the checks below can see the main window hide when quit takes effect.
    f.show();
    // A modified document makes quitting ask whether to save, which the answers below respond to.
    f.activeEditor()->insertPlainText(QStringLiteral("modifié"));
    f.Prvisualiser1->trigger();
    // Triggered twice, so there are two independent preview windows.
    f.Prvisualiser1->trigger();
    // Each guarded pointer turns null when its preview is deleted; the checks at the end rely on
    // this.
    QList<QPointer<TRichPreviewForm>> previews;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TRichPreviewForm*>(w)) previews << p;
    ASSERT_EQ(previews.size(), 2);
    processEvents();

    prompter().then(Answer::cancel()); // "Enregistrer ???": stay
    f.Quitter1->trigger();
    // A refused quit leaves both the main window and every preview on screen.
    EXPECT_TRUE(f.isVisible());
    for (const auto& p : previews)
        EXPECT_TRUE(p && p->isVisible());

    prompter().then(Answer::button_(ButtonNo)); // quit without saving
    f.Quitter1->trigger();
    processEvents();
    // Objects closed with deleteLater() are not deleted by processEvents() outside a running event
    // loop, so the deferred deletes are sent explicitly before the pointers are checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f.isVisible());
    for (const auto& p : previews)
        EXPECT_FALSE(p);
    // No window of its own left open to keep the program from ending.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && !w->parentWidget()) << w->metaObject()->className();
}

} // namespace
} // namespace nib::test
