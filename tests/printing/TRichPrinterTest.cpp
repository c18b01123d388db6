// The print engine on real editors, printing real PDF files and recording previews.
#include "PrintTestSupport.h"

#include "printing/PrinterErrors.h"
#include "printing/TRichPreviewForm.h"

#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>

namespace nib::test {
namespace {

// SetUp builds the engine on the fixture's printer; the printer's document name "Lettre.rtf" is
// what the tests then find in the header and as the engine's title. Each OnNewPage appends the
// page number being started.
class PrintEngine : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        engine = std::make_unique<TRichPrinter>(nullptr, &printer);
        engine->ShowProgress = false;
        printer.setDocName(QStringLiteral("Lettre.rtf"));
        QObject::connect(engine.get(), &TRichPrinter::OnNewPage,
                         [this](TRichPrinter* e) { pagesStarted.push_back(e->PageNumber()); });
    }
    void TearDown() override {
        deletePreviews();
        engine.reset();
        GuiTest::TearDown();
    }
    QApplication& app = application(); // before the printer and the widgets
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<TRichPrinter> engine;
    TRichEdit98 editor;
    std::vector<int> pagesStarted;
};

TEST_F(PrintEngine, PrintsBodyHeaderAndFooterOnEveryPdfPage) {
    printToPdf(*engine, temp.path("out.pdf"));
    engine->Header = QStringLiteral("{$TITLE}");
    // Two column formats; the header text "{$TITLE}" fills the first column.
    engine->HeaderFormat = QStringLiteral("<50|^100");
    fillPages(editor, *engine, 3);
    engine->PrintRichEdit(editor, 1);

    // On each page, the extracted text must have the header before the body and the body before
    // the default "Page N" footer.
    const QStringList pages = pdfPages(temp.path("out.pdf"));
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString& page = pages[i];
        const qsizetype header = page.indexOf(QStringLiteral("Lettre.rtf"));
        const qsizetype body = page.indexOf(QStringLiteral("paragraphe%1").arg(i + 1));
        const qsizetype footer = page.indexOf(QStringLiteral("Page %1").arg(i + 1));
        EXPECT_GE(header, 0) << page.toStdString();
        EXPECT_GT(body, header) << page.toStdString();
        EXPECT_GT(footer, body) << page.toStdString();
    }
    // OnNewPage fires once per page, with the numbers 1, 2 and 3.
    EXPECT_EQ(pagesStarted, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(engine->Printing());
}

TEST_F(PrintEngine, LongTextFlowsOverPagesInOrder) {
    printToPdf(*engine, temp.path("long.pdf"));
    QStringList words;
    // Four hundred lines, mot000 to mot399, too many for one page. Every word has three digits, so
    // no word is the start of another and indexOf finds only that word.
    for (int i = 0; i < 400; ++i)
        words << QStringLiteral("mot%1").arg(i, 3, 10, QLatin1Char('0'));
    editor.setPlainText(words.join(QLatin1Char('\n')));
    engine->PrintRichEdit(editor, 1);

    const QStringList pages = pdfPages(temp.path("long.pdf"));
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join(QString());
    qsizetype at = -1;
    for (const QString& w : words) {
        const qsizetype next = all.indexOf(w);
        // Each word must first appear after the one before it; a dropped or reordered line fails
        // here.
        ASSERT_GT(next, at) << w.toStdString() << " missing or out of order";
        at = next;
    }
    // A line printed again at the top of the next page would make the last word appear twice.
    EXPECT_EQ(all.count(QStringLiteral("mot399")), 1); // no line printed twice
}

TEST_F(PrintEngine, EmptyDocumentGivesOnePageWithItsFrame) {
    printToPdf(*engine, temp.path("empty.pdf"));
    // The borders are lines, not text, so only the page count and the header and footer text are
    // checked.
    engine->PageBorders = pbTop | pbBottom;
    engine->PrintRichEdit(editor, 1);
    const QStringList pages = pdfPages(temp.path("empty.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Lettre.rtf")));
    // An empty document still makes exactly one page, with its header, its footer and one
    // OnNewPage.
    EXPECT_EQ(pagesStarted, std::vector<int>{1});
}

TEST_F(PrintEngine, FirstPageNumberNumbersTheJob) {
    printToPdf(*engine, temp.path("n.pdf"));
    fillPages(editor, *engine, 2);
    // The job starts numbering at 7, so its second page reads "Page 8".
    engine->PrintRichEdit(editor, 7);
    const QStringList pages = pdfPages(temp.path("n.pdf"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 8")));
}

TEST_F(PrintEngine, BodyTooSmallForAnyLineEndsAfterOnePage) {
    printToPdf(*engine, temp.path("small.pdf"));
    // Margins of 140 and 150 leave a small body, still above zero.
    engine->setMarginTop(140);
    engine->setMarginBottom(150);
    ASSERT_GT(engine->BodyHeight(), 0);
    fillPages(editor, *engine, 1);
    QTextBlockFormat tall;
    // A line three bodies tall can fit on no page; the engine must stop after one page instead of
    // starting page after page.
    tall.setLineHeight(engine->BodyHeight() * 3, QTextBlockFormat::FixedHeight);
    QTextCursor(editor.document()).setBlockFormat(tall);
    engine->PrintRichEdit(editor, 1);
    EXPECT_EQ(pagesStarted, std::vector<int>{1});
    EXPECT_EQ(pdfPages(temp.path("small.pdf")).size(), 1);
}

TEST_F(PrintEngine, PreviewRecordsOnePagePerPageAndKeepsThemApart) {
    fillPages(editor, *engine, 3);
    QPointer<TRichPreviewForm> first = engine->PreviewRichEdit(editor);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->storedPages(), 3);
    // LastPage counts from 0, so three pages end at index 2; Previewing is false again once the
    // preview is built.
    EXPECT_EQ(first->LastPage, 2);
    EXPECT_EQ(pagesStarted, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(engine->Previewing());

    fillPages(editor, *engine, 1);
    QPointer<TRichPreviewForm> second = engine->PreviewRichEdit(editor);
    EXPECT_EQ(second->storedPages(), 1);
    // Each preview holds its own pages, so building a second leaves the first with its three.
    EXPECT_EQ(first->storedPages(), 3); // a later preview leaves the earlier one alone
    second->close();
    processEvents();
    // Deferred deletes are sent explicitly so that closing the second preview is seen to delete
    // it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    // The first preview still paints its own page 1 after the second is gone, and no temporary
    // PreviewMetafile files are left in the working folder.
    first->FormPaint();
    EXPECT_EQ(first->shownPageNumber(), 1);
    EXPECT_TRUE(
        QDir(QDir::currentPath()).entryList({QStringLiteral("PreviewMetafile*")}).isEmpty());
}

TEST_F(PrintEngine, EventsAndProgressFollowTheJob) {
    printToPdf(*engine, temp.path("ev.pdf"));
    engine->ShowProgress = true;
    QStringList events;
    bool progressSeen = false;
    QStringList progress; // status, title and page number as the dialog shows them
    engine->setTitle(QStringLiteral("Rapport.rtf"));
    QObject::connect(engine.get(), &TRichPrinter::OnBeginDoc,
                     [&](TRichPrinter* e) { events << (e->Printing() ? "begin(open)" : "begin"); });
    QObject::connect(engine.get(), &TRichPrinter::OnNewPage, [&](TRichPrinter* e) {
        events << "page";
        // The progress dialog must be on screen during at least one page.
        progressSeen = progressSeen || (e->progressDialog() && e->progressDialog()->isVisible());
        if (const TRichPrntProgDlg* d = e->progressDialog())
            progress << d->lblStatus->text() + QLatin1Char('/') + d->lblTitle->text() +
                            QLatin1Char('/') + d->lblPageNumber->text();
    });
    QObject::connect(engine.get(), &TRichPrinter::OnEndDoc, [&](TRichPrinter* e) {
        // "end" without "(dialog)" shows that the progress dialog is gone before OnEndDoc fires.
        events << (e->progressDialog() ? "end(dialog)" : "end");
    });
    fillPages(editor, *engine, 2);
    engine->PrintRichEdit(editor, 1);
    EXPECT_EQ(events, (QStringList{"begin", "page", "page", "end"}));
    EXPECT_TRUE(progressSeen);
    EXPECT_EQ(progress, (QStringList{"Currently Printing/Rapport.rtf/1",
                                     "Currently Printing/Rapport.rtf/2"}));
    // No progress dialog remains after the job.
    EXPECT_EQ(engine->progressDialog(), nullptr);
}

TEST_F(PrintEngine, TitleOrientationAndMarginsAreFrozenWhilePrinting) {
    printToPdf(*engine, temp.path("frozen.pdf"));
    QStringList refusals;
    QObject::connect(engine.get(), &TRichPrinter::OnNewPage, [&](TRichPrinter* e) {
        // The empty editor prints one page, so each of the three setters is tried once while
        // printing and each one throws ELinePrinter with its own message.
        for (auto change : std::initializer_list<std::function<void()>>{
                 [e] { e->setTitle(QStringLiteral("autre")); },
                 [e] { e->setOrientation(QPageLayout::Landscape); },
                 [e] { e->setMarginLeft(40); }}) {
            try {
                change();
            } catch (const ELinePrinter& error) {
                refusals << error.text();
            }
        }
    });
    engine->PrintRichEdit(editor, 1);
    EXPECT_EQ(refusals, (QStringList{"Unable to change title while printing",
                                     "Unable to change orientation while printing",
                                     "Unable to change left margin while printing"}));
    // The refused change leaves the title taken from the document name.
    EXPECT_EQ(engine->Title(), QStringLiteral("Lettre.rtf"));
    // Previewing opens no job: the same changes are allowed.
    refusals.clear();
    // Previewing opens no job, so the same three changes raise nothing.
    engine->PreviewRichEdit(editor);
    EXPECT_TRUE(refusals.isEmpty());
}

TEST_F(PrintEngine, AnUnwritableFileFailsCleanlyAndTheNextJobRuns) {
    printToPdf(*engine, temp.path("missing/folder/out.pdf"));
    engine->ShowProgress = true;
    // A missing folder makes the job fail with an ELinePrinter naming the path; returning normally
    // is itself a failure.
    try {
        engine->PrintRichEdit(editor, 1);
        ADD_FAILURE() << "no error";
    } catch (const ELinePrinter& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("missing/folder/out.pdf")));
    }
    // After the failure the engine is no longer printing and no progress dialog is left, so the
    // next job runs to a PDF of one page.
    EXPECT_FALSE(engine->Printing());
    EXPECT_EQ(engine->progressDialog(), nullptr);

    printToPdf(*engine, temp.path("ok.pdf"));
    engine->PrintRichEdit(editor, 1);
    EXPECT_EQ(pdfPages(temp.path("ok.pdf")).size(), 1);
}

TEST_F(PrintEngine, HeaderColumnsAreLaidOutByTheirFormats) {
    printToPdf(*engine, temp.path("cols.pdf"));
    // Three header texts but only two column formats, so the third text, "perdu", is not printed.
    engine->Header = QStringLiteral("gauche|centre|perdu");
    engine->HeaderFormat = QStringLiteral("<50|^100");
    // Only the upper-case placeholder is expanded: "{$page}" stays as written, and on a single
    // page "{$PAGE}/{$PAGE}" gives "1/1".
    engine->Footer = QStringLiteral("{$page} {$PAGE}/{$PAGE}");
    engine->PrintRichEdit(editor, 1);
    const QString page = pdfPages(temp.path("cols.pdf")).value(0);
    EXPECT_TRUE(page.contains(QStringLiteral("gauche")));
    EXPECT_TRUE(page.contains(QStringLiteral("centre")));
    EXPECT_FALSE(page.contains(QStringLiteral("perdu")));
    EXPECT_TRUE(page.contains(QStringLiteral("{$page} 1/1")));
}

// Text without a size of its own takes the editor's font, which the main window sizes in
// screen pixels: it prints at the size it shows, not at that many printer pixels.
TEST_F(PrintEngine, TextSizedInScreenPixelsPrintsAtItsScreenSize) {
    printToPdf(*engine, temp.path("px.pdf"));
    // Without a header or footer, the only word boxes are the body's.
    engine->Header.clear();
    engine->Footer.clear();
    QFont font(QStringLiteral("Arial"));
    // At 96 dpi, 16 pixels are 16 * 72 / 96 = 12 points.
    font.setPixelSize(16); // 12 points on a 96 dpi screen
    editor.document()->setDefaultFont(font);
    QTextCursor c(editor.document());
    c.insertText(QStringLiteral("défaut "));
    QTextCharFormat pixels;
    // At 96 dpi, 32 pixels are 24 points.
    pixels.setProperty(QTextFormat::FontPixelSize, 32); // 24 points
    c.insertText(QStringLiteral("grand"), pixels);
    engine->PrintRichEdit(editor, 1);

    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), temp.path("px.pdf"), QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString boxes = QString::fromUtf8(p.readAllStandardOutput());
    // Finds the word's first box in pdftotext's -bbox output and returns yMax - yMin in points, or
    // 0 when the word is absent.
    const auto height = [&](const QString& word) {
        const QRegularExpression box(QStringLiteral("yMin=\"([\\d.]+)\"[^>]*yMax=\"([\\d.]+)\">") +
                                     word + QStringLiteral("<"));
        const QRegularExpressionMatch m = box.match(boxes);
        return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : 0.0;
    };
    // A word's box is about its font's size in points.
    EXPECT_NEAR(height(QStringLiteral("défaut")), 12, 3) << boxes.toStdString();
    // The tolerance is a quarter of the expected size, 3 for 12 points and 6 for 24.
    EXPECT_NEAR(height(QStringLiteral("grand")), 24, 6) << boxes.toStdString();
}

} // namespace
} // namespace nib::test
