// A document's own sheet, orientation and margins used for its print and preview jobs, unless
// the user chose a page setup; the engine's own set-up back after each job.
#include "PrintTestSupport.h"

#include "printing/DocumentHeaderLines.h"
#include "printing/DocumentPageLayout.h"
#include "printing/TRichPreviewForm.h"
#include "richedit/rtf/Rtf.h"

#include <QPageLayout>
#include <QTextDocument>

namespace nib::test {
namespace {

TEST(DocumentPageLayout, SheetOrientationAndMarginsInTheEnginesUnit) {
    DocumentPageSetup a4Landscape;
    // Sizes are in twips, 1440 per inch: 16838 by 11906 is A4 turned on its side, 1440 is 1 inch
    // or 25.4 mm, and 720 is half an inch or 12.7 mm.
    a4Landscape.paperWidth = 16838;
    a4Landscape.paperHeight = 11906;
    a4Landscape.landscape = true;
    a4Landscape.marginLeft = 1440;
    a4Landscape.marginTop = 720;
    // Each field of the result is optional and set only from what the setup gives; margins come
    // out in the unit asked for.
    const DocumentPageLayout l = documentPageLayout(a4Landscape, muMillimeters);
    ASSERT_TRUE(l.paper);
    EXPECT_EQ(l.paper->id(), QPageSize::A4);
    EXPECT_EQ(l.orientation, QPageLayout::Landscape);
    EXPECT_DOUBLE_EQ(*l.marginLeft, 25.4);
    EXPECT_DOUBLE_EQ(*l.marginTop, 12.7);
    // The right margin was never set, so it stays empty rather than zero.
    EXPECT_FALSE(l.marginRight);
    // The same 720 twips give 0.5 in inches.
    EXPECT_DOUBLE_EQ(*documentPageLayout(a4Landscape, muInches).marginTop, 0.5);

    // The flag alone, or a sheet wider than high alone, make it landscape.
    DocumentPageSetup flagOnly;
    flagOnly.landscape = true;
    EXPECT_EQ(documentPageLayout(flagOnly, muMillimeters).orientation, QPageLayout::Landscape);
    // Without both dimensions no sheet is chosen.
    EXPECT_FALSE(documentPageLayout(flagOnly, muMillimeters).paper);
    DocumentPageSetup wide = a4Landscape;
    wide.landscape = false;
    // A sheet wider than it is high is landscape even without the flag.
    EXPECT_EQ(documentPageLayout(wide, muMillimeters).orientation, QPageLayout::Landscape);

    DocumentPageSetup letter;
    letter.paperWidth = 12240;
    letter.paperHeight = 15840;
    const DocumentPageLayout p = documentPageLayout(letter, muInches);
    // 12240 by 15840 twips is 8.5 by 11 inches, which is Letter standing upright.
    EXPECT_EQ(p.paper->id(), QPageSize::Letter);
    EXPECT_EQ(p.orientation, QPageLayout::Portrait);

    // Margins alone leave the sheet alone; a half-given sheet or a negative margin is ignored.
    DocumentPageSetup odd;
    odd.paperWidth = 12240;
    odd.marginBottom = -5;
    odd.marginRight = 0;
    const DocumentPageLayout o = documentPageLayout(odd, muMillimeters);
    EXPECT_FALSE(o.paper);
    // Only a width is given, so neither sheet nor orientation is set.
    EXPECT_FALSE(o.orientation);
    EXPECT_FALSE(o.marginBottom);
    // The negative bottom margin is dropped, while a right margin of 0 is kept as a real zero.
    EXPECT_DOUBLE_EQ(*o.marginRight, 0);
}

TEST(DocumentHeaderLines, EachPageTakesItsOwnLineAndTabsMakeColumns) {
    QTextDocument doc;
    // \titlepg gives page 1 the \headerf line, and \facingp gives even pages \headerl and odd
    // pages \header; the footer holds three tabs and has no first-page variant.
    ASSERT_TRUE(readRtf("{\\rtf1\\ansi\\titlepg\\facingp{\\header \\pard\\qr Tous\\par}"
                        "{\\headerf \\pard Premi\\'e8re\\par}{\\headerl \\pard Gauche\\par}"
                        "{\\footer \\pard a\\tab b\\tab c\\tab d\\par}\\pard x\\par}",
                        doc));
    const DocumentHeaderLines lines = documentHeaderLines(doc);
    EXPECT_TRUE(lines.titlePage);
    EXPECT_TRUE(lines.facingPages);
    struct Case {
        DocumentHeaderFooter::Kind kind;
        int page;
        const char* text; // nullptr: none
    };
    const Case cases[] = {
        {DocumentHeaderFooter::Header, 1, "Première"},
        {DocumentHeaderFooter::Header, 2, "Gauche"},
        {DocumentHeaderFooter::Header, 3, "Tous"},
        {DocumentHeaderFooter::Header, 4, "Gauche"},
        {DocumentHeaderFooter::Footer, 1, nullptr},
        {DocumentHeaderFooter::Footer, 2, "a\tb\tc\td"},
    };
    // With \titlepg set and no \footerf, page 1 gets no footer instead of falling back to \footer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const auto line = documentLineFor(lines, c.kind, c.page);
        if (!c.text) {
            EXPECT_FALSE(line);
            continue;
        }
        ASSERT_TRUE(line);
        EXPECT_EQ(line->text, QString::fromUtf8(c.text));
    }
    // Without the words, the first page and both sides take the line of every page.
    DocumentHeaderLines plain = lines;
    plain.titlePage = plain.facingPages = false;
    EXPECT_EQ(documentLineFor(plain, DocumentHeaderFooter::Header, 1)->text,
              QStringLiteral("Tous"));
    EXPECT_EQ(documentLineFor(plain, DocumentHeaderFooter::Header, 2)->text,
              QStringLiteral("Tous"));

    // One part keeps its alignment across the body; tabs give left, centre and right thirds.
    const auto one =
        documentLineColumns(*documentLineFor(lines, DocumentHeaderFooter::Header, 3), 90);
    // Header 3 is the right-aligned line with no tab, so a single column spans the whole width of
    // 90.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].format.alignment, ColumnAlignment::Right);
    EXPECT_DOUBLE_EQ(one[0].format.width, 90);
    const auto three =
        documentLineColumns(*documentLineFor(lines, DocumentHeaderFooter::Footer, 2), 90);
    // There are only three columns, so text after the third tab joins the last part, "c" and "d"
    // with a space, and each column takes 90 / 3 = 30.
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].text, QStringLiteral("a"));
    EXPECT_EQ(three[1].format.alignment, ColumnAlignment::Center);
    EXPECT_EQ(three[2].text, QStringLiteral("c d"));
    EXPECT_DOUBLE_EQ(three[2].format.width, 30);
}

// A4 landscape, margins of 2 inches left and right, 1.5 inches at the top, 1 at the bottom.
const char* const kLandscapeRtf =
    "{\\rtf1\\ansi\\paperw16838\\paperh11906\\margl2880\\margr2880\\margt2160\\margb1440"
    "\\landscape\\pard Premier mot.\\par}";

class DocumentPageSetupJobs : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // PDF output lets each job's sheet size and word positions be read back from the file.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        engine = std::make_unique<TRichPrinter>(nullptr, &printer);
        engine->ShowProgress = false;
        // Each test starts with the landscape document loaded.
        editor.streamIn(kLandscapeRtf, StreamFormat::Rtf);
    }
    void TearDown() override {
        // Previews are deleted while the engine still exists, before it is reset.
        deletePreviews();
        engine.reset();
        GuiTest::TearDown();
    }
    // The engine's own set-up: the sheet and the four margins.
    void expectOwnSetUp(const QPageLayout& sheet, const double (&margins)[4]) {
        // The printer's layout must be back to the one saved before the job, and the engine back
        // to portrait.
        EXPECT_TRUE(printer.pageLayout().isEquivalentTo(sheet));
        EXPECT_EQ(engine->Orientation(), QPageLayout::Portrait);
        EXPECT_DOUBLE_EQ(engine->MarginLeft(), margins[0]);
        EXPECT_DOUBLE_EQ(engine->MarginTop(), margins[1]);
        EXPECT_DOUBLE_EQ(engine->MarginRight(), margins[2]);
        EXPECT_DOUBLE_EQ(engine->MarginBottom(), margins[3]);
    }
    // Members are built in declaration order, so this call runs before printer and editor are
    // constructed.
    QApplication& app = application(); // before the printer and the widgets
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<TRichPrinter> engine;
    TRichEdit98 editor;
};

TEST_F(DocumentPageSetupJobs, PrintsOnTheDocumentsSheetInsideItsMarginsThenTheEnginesAgain) {
    const QPageLayout sheet = printer.pageLayout();
    const double margins[4] = {engine->MarginLeft(), engine->MarginTop(), engine->MarginRight(),
                               engine->MarginBottom()};
    const QString own = temp.path("own.pdf");
    printToPdf(*engine, own);
    engine->PrintRichEdit(editor, 1);
    // PDF sizes are in points: 842 by 595 is A4 landscape.
    EXPECT_EQ(pdfPageSize(own), QStringLiteral("842 x 595"));
    const QPointF at = pdfWordPosition(own, QStringLiteral("Premier"));
    // The left margin of 2880 twips is 2 inches, or 144 points; the top margin of 2160 twips is
    // 1.5 inches, or 108 points, measured from the top edge.
    EXPECT_NEAR(at.x(), 144, 1);
    EXPECT_NEAR(at.y(), 108, 1);
    // After the job, the printer's sheet and the engine's margins are what they were before.
    expectOwnSetUp(sheet, margins);

    // A document without a set-up of its own prints on the engine's.
    TRichEdit98 plain;
    plain.insertPlainText(QStringLiteral("Ordinaire"));
    const QString other = temp.path("other.pdf");
    printToPdf(*engine, other);
    engine->PrintRichEdit(plain, 1);
    EXPECT_EQ(pdfPageSize(other), QStringLiteral("595 x 842"));
    EXPECT_NEAR(pdfWordPosition(other, QStringLiteral("Ordinaire")).x(),
                engine->MarginLeft() / 25.4 * 72, 1);
}

TEST_F(DocumentPageSetupJobs, PageSetupShowsTheDocumentsAndTheUsersChoiceWinsFromThenOn) {
    QPageLayout shown;
    Answer answer;
    answer.accepted = true;
    // The scripted answer records the layout the dialog was shown, then sets the sheet upright
    // with 20 mm margins on every side, as a user would.
    answer.onPrinter = [&](QPrinter& p) {
        shown = p.pageLayout();
        p.setPageOrientation(QPageLayout::Portrait);
        p.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    };
    // The queued answer serves the next dialog the engine asks for.
    prompter().then(answer);
    {
        // The scope puts the document's set-up in place while the dialog is shown and ends at the
        // closing brace.
        const DocumentPageScope scope = engine->useDocumentPageSetup(*editor.document());
        EXPECT_TRUE(engine->ExecutePageSetup());
    }
    EXPECT_EQ(shown.orientation(), QPageLayout::Landscape);
    // 50.8 mm is the document's 2880-twip left margin, 2 inches.
    EXPECT_NEAR(shown.margins(QPageLayout::Millimeter).left(), 50.8, 0.01);
    EXPECT_EQ(engine->Orientation(), QPageLayout::Portrait);
    // The user's choice outlives the scope.
    EXPECT_DOUBLE_EQ(engine->MarginLeft(), 20);

    const QString out = temp.path("user.pdf");
    printToPdf(*engine, out);
    engine->PrintRichEdit(editor, 1);
    EXPECT_EQ(pdfPageSize(out), QStringLiteral("595 x 842"));
    const QPointF at = pdfWordPosition(out, QStringLiteral("Premier"));
    // 20 mm is 20 / 25.4 × 72 ≈ 56.7 points, so the document's own 2-inch and 1.5-inch margins no
    // longer apply.
    EXPECT_NEAR(at.x(), 20 / 25.4 * 72, 1);
    EXPECT_NEAR(at.y(), 20 / 25.4 * 72, 1);
}

TEST_F(DocumentPageSetupJobs, ACancelledPageSetupLeavesTheDocumentsSetUpInCharge) {
    const QPageLayout sheet = printer.pageLayout();
    const double margins[4] = {engine->MarginLeft(), engine->MarginTop(), engine->MarginRight(),
                               engine->MarginBottom()};
    prompter().then(Answer::cancel());
    {
        const DocumentPageScope scope = engine->useDocumentPageSetup(*editor.document());
        EXPECT_FALSE(engine->ExecutePageSetup());
    }
    // A cancelled dialog records no user choice, so the document's own set-up still drives the
    // next job.
    EXPECT_EQ(engine->UserPageChoices, 0u);
    expectOwnSetUp(sheet, margins);
    const QString out = temp.path("doc.pdf");
    printToPdf(*engine, out);
    engine->PrintRichEdit(editor, 1);
    // The job still prints on the document's landscape sheet.
    EXPECT_EQ(pdfPageSize(out), QStringLiteral("842 x 595"));
}

// The document's own header and footer fill the lines the user left empty, and only those.
TEST_F(DocumentPageSetupJobs, TheDocumentsHeadersFillTheLinesTheUserLeftEmpty) {
    editor.streamIn("{\\rtf1\\ansi{\\header \\pard Ent\\'eate\\par}"
                    "{\\footer \\pard\\qc Pied\\par}\\pard Corps\\par}",
                    StreamFormat::Rtf);
    // Both lines are emptied so that the document's own header and footer can fill them.
    engine->Header.clear();
    engine->Footer.clear();
    const QString own = temp.path("own.pdf");
    printToPdf(*engine, own);
    engine->PrintRichEdit(editor, 1);
    const QStringList pages = pdfPages(own);
    ASSERT_EQ(pages.size(), 1);
    // In the page text the header comes before the body and the footer after it; a missing header
    // gives -1 and fails the first check.
    const qsizetype header = pages[0].indexOf(QStringLiteral("Entête"));
    const qsizetype body = pages[0].indexOf(QStringLiteral("Corps"));
    EXPECT_GE(header, 0) << pages[0].toStdString();
    EXPECT_GT(body, header);
    EXPECT_GT(pages[0].indexOf(QStringLiteral("Pied")), body);
    // y grows downward, as the 108-point top margin above shows, so the smaller y is higher on the
    // page.
    EXPECT_LT(pdfWordPosition(own, QStringLiteral("Entête")).y(),
              pdfWordPosition(own, QStringLiteral("Corps")).y());

    // A header of the user's own replaces the document's header, while the empty footer is still
    // filled from the document.
    engine->Header = QStringLiteral("Le mien");
    const QString mine = temp.path("mine.pdf");
    printToPdf(*engine, mine);
    engine->PrintRichEdit(editor, 1);
    const QString page = pdfPages(mine).value(0);
    EXPECT_TRUE(page.contains(QStringLiteral("Le mien")));
    EXPECT_FALSE(page.contains(QStringLiteral("Entête")));
    EXPECT_TRUE(page.contains(QStringLiteral("Pied")));

    // Nothing of the document stays for the next job.
    TRichEdit98 plain;
    plain.insertPlainText(QStringLiteral("Ordinaire"));
    const QString other = temp.path("other.pdf");
    printToPdf(*engine, other);
    engine->PrintRichEdit(plain, 1);
    // The next document must not inherit the previous one's footer.
    EXPECT_FALSE(pdfPages(other).value(0).contains(QStringLiteral("Pied")));
}

TEST_F(DocumentPageSetupJobs, PreviewRecordsOnTheDocumentsSheetAndPrintsOnIt) {
    // SpeedButton1Click prints from the preview, so an installed printer could receive the page.
    if (printerInstalled()) GTEST_SKIP() << "a printer is installed: printing would reach it";
    const QPageLayout sheet = printer.pageLayout();
    QPointer<TRichPreviewForm> preview = engine->PreviewRichEdit(editor);
    ASSERT_TRUE(preview);
    // Preview pages wider than they are high show that recording used the document's landscape
    // sheet.
    EXPECT_GT(preview->PageWidthPixels, preview->PageHeightPixels);
    // Recording leaves the printer's layout as it was.
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(sheet));

    const QString out = temp.path("preview.pdf");
    // The queued answer names the output file for the print started from the preview.
    prompter().then(Answer::file_(out));
    preview->SpeedButton1Click();
    EXPECT_EQ(pdfPageSize(out), QStringLiteral("842 x 595"));
    EXPECT_NEAR(pdfWordPosition(out, QStringLiteral("Premier")).x(), 144, 1);
    // Printing from the preview also restores the printer's layout afterwards.
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(sheet));
}

} // namespace
} // namespace nib::test
