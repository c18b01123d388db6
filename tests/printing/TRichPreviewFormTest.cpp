// The preview window on pages recorded by the engine: navigation, zoom and printing.
#include "PrintTestSupport.h"

#include "printing/TRichPreviewForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

namespace nib::test {
namespace {

// TearDown deletes the form through its guarded pointer, which is null if the window already
// deleted itself, and then drops the engine.
class Preview : public GuiTest {
protected:
    void TearDown() override {
        delete form.data();
        engine.reset();
        GuiTest::TearDown();
    }
    // A new engine on the fixture's printer, with the progress dialog off; the editor is filled
    // with exactly pages pages, and the preview window the engine builds from it is returned.
    TRichPreviewForm& preview(int pages) {
        engine = std::make_unique<TRichPrinter>(nullptr, &printer);
        engine->ShowProgress = false;
        fillPages(editor, *engine, pages);
        form = engine->PreviewRichEdit(editor);
        return *form;
    }
    // Status panel 0 shows the page and panel 1 the zoom.
    QString pageText() const { return form->statusPanels[0]->text(); }
    QString zoomText() const { return form->statusPanels[1]->text(); }
    // Keys are sent to the scroll box, where the window reacts to them.
    void key(int k) { QTest::keyClick(form->ScrollBox1, Qt::Key(k)); }

    QApplication& app = application(); // before the printer and the widgets
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<TRichPrinter> engine;
    TRichEdit98 editor;
    QPointer<TRichPreviewForm> form;
};

TEST_F(Preview, OpensOnThePageOneThenLeafsWithPageKeys) {
    TRichPreviewForm& f = preview(3);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Prévisualisation"));
    // The status shows the page numbered from 1, while CurrentPage counts from 0.
    EXPECT_EQ(pageText(), QStringLiteral("Page :    1"));
    EXPECT_EQ(f.CurrentPage, 0);
    EXPECT_FALSE(f.previousButton->isEnabled());
    EXPECT_TRUE(f.nextButton->isEnabled());
    // In this window Page Up moves on to the next page and Page Down goes back.
    key(Qt::Key_PageUp);
    EXPECT_EQ(pageText(), QStringLiteral("Page :    2"));
    EXPECT_EQ(f.CurrentPage, 1);
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    EXPECT_EQ(pageText(), QStringLiteral("Page :    3"));
    EXPECT_FALSE(f.nextButton->isEnabled());
    EXPECT_TRUE(f.previousButton->isEnabled());
    key(Qt::Key_Home);
    EXPECT_EQ(pageText(), QStringLiteral("Page :    1"));
    key(Qt::Key_End);
    EXPECT_EQ(pageText(), QStringLiteral("Page :    3"));
    // Three steps back from page 3 stop at page 1 and do not wrap round.
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_EQ(pageText(), QStringLiteral("Page :    1"));
    EXPECT_FALSE(f.previousButton->isEnabled());
}

TEST_F(Preview, OnePageStaysOnItsPage) {
    TRichPreviewForm& f = preview(1);
    EXPECT_EQ(pageText(), QStringLiteral("Page :    1"));
    EXPECT_FALSE(f.nextButton->isEnabled());
    // With a single page, every navigation key stays on page index 0.
    for (int k : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home}) {
        key(k);
        EXPECT_EQ(pageText(), QStringLiteral("Page :    1")) << k;
        EXPECT_EQ(f.CurrentPage, 0);
    }
}

// The box beside "Zoom : " and the status bar show the same zoom whatever changed it.
TEST_F(Preview, ZoomBoxAndStatusAgree) {
    TRichPreviewForm& f = preview(3);
    // Both the status bar and the zoom box must show the same text.
    const auto zoomIs = [&](const QString& z) {
        EXPECT_EQ(zoomText(), QStringLiteral("Zoom : ") + z);
        EXPECT_EQ(f.MaskEdit1->text(), z);
    };
    zoomIs(QStringLiteral("1.000"));
    // At zoom 1 the picture holds the whole page; the later sizes are measured against it.
    const QSize fitted = f.Image1->size();

    // SpeedButton3 zooms out; at 1.000 the zoom is already at its floor and the button is
    // disabled.
    f.SpeedButton3Click(); // already at the floor
    zoomIs(QStringLiteral("1.000"));
    EXPECT_FALSE(f.SpeedButton3->isEnabled());

    // '+' steps the zoom up by 0.1, from 1.000 to 1.100.
    QTest::keyClick(f.ScrollBox1, Qt::Key_Plus, Qt::NoModifier);
    zoomIs(QStringLiteral("1.100"));
    EXPECT_TRUE(f.SpeedButton3->isEnabled());
    EXPECT_EQ(pageText(), QStringLiteral("Page :    1")); // still the same page
    EXPECT_GT(f.Image1->width(), fitted.width());

    // A zoom typed in the box.
    f.MaskEdit1->setFocus();
    f.MaskEdit1->selectAll();
    // The masked box reads the typed digits "2500" as 2.500, and the picture grows to 2.5 times
    // the fitted width.
    QTest::keyClicks(f.MaskEdit1, QStringLiteral("2500"));
    zoomIs(QStringLiteral("2.500"));
    EXPECT_NEAR(f.Image1->width(), 2.5 * fitted.width(), 2);
    // One step out from 2.500 gives 2.400.
    f.SpeedButton3Click();
    zoomIs(QStringLiteral("2.400"));

    // Out of range: never below the whole page, never a picture too large to hold.
    f.MaskEdit1->setText(QStringLiteral("0.200"));
    // A typed zoom below 1 is raised to 1.000, and one above the ceiling is lowered to 4.000,
    // where zooming in (SpeedButton2) is disabled and does nothing.
    f.MaskEdit1Change();
    zoomIs(QStringLiteral("1.000"));
    f.MaskEdit1->setText(QStringLiteral("9.000"));
    f.MaskEdit1Change();
    zoomIs(QStringLiteral("4.000"));
    EXPECT_FALSE(f.SpeedButton2->isEnabled());
    f.SpeedButton2Click();
    zoomIs(QStringLiteral("4.000"));

    // A double click on the box resets the zoom to 1.000 and brings the picture back to its fitted
    // size.
    QTest::mouseDClick(f.MaskEdit1, Qt::LeftButton);
    zoomIs(QStringLiteral("1.000"));
    EXPECT_FALSE(f.SpeedButton3->isEnabled());
    EXPECT_TRUE(f.SpeedButton2->isEnabled());
    EXPECT_EQ(f.Image1->size(), fitted);
}

TEST_F(Preview, EscapeClosesTheWindow) {
    TRichPreviewForm& f = preview(2);
    f.show();
    processEvents();
    ASSERT_TRUE(f.isVisible());
    QTest::keyClick(f.ScrollBox1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The guarded pointer is null once the deferred delete has run, so Escape both closes and
    // deletes the window.
    EXPECT_FALSE(form); // closing deletes it
}

TEST_F(Preview, PageIsDrawnIntoTheBitmap) {
    TRichPreviewForm& f = preview(1);
    // The page as drawn for display; pixels darker than middle grey count as ink.
    const QImage& page = f.PageBitmap();
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    // More than 20 dark pixels show that text was drawn, not just a blank sheet.
    EXPECT_GT(dark, 20); // body, header and footer text
}

TEST_F(Preview, PrintsTheRecordedPagesToPdf) {
    TRichPreviewForm& f = preview(3);
    // The preview is built before the skip check; only the printing below could reach a real
    // printer.
    if (printerInstalled()) GTEST_SKIP() << "a printer is installed: printing would reach it";
    const QString out = temp.path("preview.pdf");
    prompter().then(Answer::file_(out));
    // The P key prints every recorded page through the print dialog, whose queued answer names the
    // PDF.
    QTest::keyClick(f.ScrollBox1, Qt::Key_P, Qt::NoModifier);
    const QStringList pages = pdfPages(out);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("paragraphe%1").arg(i + 1)));
    // The window shows the last page printed, index 2 of 3.
    EXPECT_EQ(f.CurrentPage, 2); // the window followed the printing

    prompter().then(Answer::cancel());
    f.SpeedButton1Click(); // cancelled: nothing printed
    // Two dialogs were asked in all, so the cancelled one was shown and nothing further followed.
    EXPECT_EQ(prompter().asked.size(), 2u);
}

TEST_F(Preview, PrintsARangeOfPagesAndEndsOnTheLast) {
    TRichPreviewForm& f = preview(5);
    const QString out = temp.path("range.pdf");
    // Pointing the engine's printer at a file lets printPages run without any dialog.
    printToPdf(*engine, out);
    // Pages are numbered from 1 and the range is inclusive, so pages 2 and 3 make two PDF pages.
    f.printPages(2, 3);
    const QStringList pages = pdfPages(out);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("paragraphe2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("paragraphe3")));
    // The window ends on the last page of the range, index 2, which is page 3.
    EXPECT_EQ(f.CurrentPage, 2);
    EXPECT_EQ(pageText(), QStringLiteral("Page :    3"));
}

} // namespace
} // namespace nib::test
