// What the window shows of a page without touching its document: the display zoom.
#include "app/ThemeIcons.h"
#include "dialogs/UserSettings.h"
#include "editing/FormatCommands.h"
#include "editing/Trruler.h"
#include "richedit/TRichEdit98.h"
#include "richedit/Zoom.h"
#include "tests/support/FormTest.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>

namespace nib::test {
namespace {

// Examples from the table: 120 up one step lands on 125, the next stop, not 130; 1000 with no
// steps clamps to 500 and 0 to 25; the bounds hold at 25 and 500.
TEST(ZoomStep, FollowsTheStopsWithinTheBounds) {
    struct Case {
        int from, steps, to;
    } const cases[] = {
        {100, 1, 110}, {100, -1, 90}, {100, 3, 150},  {100, -4, 50},  {500, 1, 500},
        {25, -1, 25},  {120, 1, 125}, {120, -1, 110}, {1000, 0, 500}, {0, 0, 25},
        {400, 5, 500}, {33, -9, 25},  {100, 0, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoomStep(c.from, c.steps), c.to) << c.from << " " << c.steps;
    // The space before the percent sign is a no-break space, U+00A0.
    EXPECT_EQ(zoomText(150), QStringLiteral("150\u00A0%"));
}

class DisplayTest : public FormTest {
protected:
    TForm1& f() { return *form; }
    TRichEdit98& editor() { return *f().activeEditor(); }
    // Events are processed first so the layout reflects the last zoom; the height of the first
    // block then measures how large the text shows.
    double firstBlockHeight() {
        processEvents();
        const QTextDocument* doc = editor().document();
        return doc->documentLayout()->blockBoundingRect(doc->begin()).height();
    }
    // The file is expected to open, but the path comes back even if it did not.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = temp.path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Sends a vertical wheel turn of angle eighths of a degree to the viewport; 120 is one notch.
    void wheel(int angle, Qt::KeyboardModifiers modifiers) {
        QWidget* viewport = editor().viewport();
        const QPointF at(20, 20);
        QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &e);
    }
};

TEST_F(DisplayTest, CommandsStepTheActivePagesZoomShownInTheStatusBar) {
    start();
    f().Nouveau1Click();
    editor().setPlainText(QStringLiteral("Un texte assez long pour se voir."));
    const double actual = firstBlockHeight();
    EXPECT_EQ(f().sbarZoom->text(), zoomText(100));

    // Two steps from 100 pass 110 and land on 125.
    f().ZoomAvant1->trigger();
    f().ZoomAvant1->trigger();
    EXPECT_EQ(editor().zoom(), 125);
    EXPECT_EQ(f().sbarZoom->text(), zoomText(125));
    // The ruler follows the zoom: device pixels per point, times 1.25.
    EXPECT_DOUBLE_EQ(f().rruler1->pixelsPerPoint(), f().rruler1->logicalDpiX() / 72.0 * 1.25);
    // Twenty steps are more than enough to reach the upper bound, where further steps do nothing.
    for (int i = 0; i < 20; ++i)
        f().ZoomAvant1->trigger();
    EXPECT_EQ(editor().zoom(), kZoomMax);
    EXPECT_GT(firstBlockHeight(), actual * 3);
    // Zoomed in, what has a width of its own may reach past the window: it can be scrolled to.
    EXPECT_EQ(editor().horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    for (int i = 0; i < 30; ++i)
        f().ZoomArriere1->trigger();
    EXPECT_EQ(editor().zoom(), kZoomMin);
    EXPECT_LT(firstBlockHeight(), actual * 0.6);
    f().ZoomNormal1->trigger();
    EXPECT_EQ(editor().zoom(), 100);
    // Back at 100, the height is exactly the first one measured, so zooming leaves nothing behind
    // in the layout.
    EXPECT_DOUBLE_EQ(firstBlockHeight(), actual);
    EXPECT_EQ(editor().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    EXPECT_EQ(f().ZoomAvant1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(f().ZoomArriere1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_EQ(f().ZoomNormal1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
}

// A new page starts at 100 even when the previous page was zoomed, and switching back shows that
// page's own 110 again.
TEST_F(DisplayTest, EachPageKeepsItsOwnZoom) {
    start();
    f().Nouveau1Click();
    TDocumentPage* firstPage = f().activePage();
    TRichEdit98* first = f().activeEditor();
    f().ZoomAvant1->trigger();
    f().Nouveau1Click();
    EXPECT_EQ(editor().zoom(), 100);
    EXPECT_EQ(f().sbarZoom->text(), zoomText(100));
    f().PageControl1->setCurrentIndex(f().PageControl1->indexOfPage(firstPage));
    processEvents();
    ASSERT_EQ(f().activeEditor(), first);
    EXPECT_EQ(f().sbarZoom->text(), zoomText(110));
    // With no page left, the status bar shows no zoom at all.
    while (f().PageControl1->pageCount() > 0)
        f().Close1Click();
    EXPECT_TRUE(f().sbarZoom->text().isEmpty());
}

TEST_F(DisplayTest, ControlAndTheWheelZoomAndTheWheelAloneScrolls) {
    start();
    f().Nouveau1Click();
    // Three hundred lines make the text taller than the viewport, so an unmodified wheel turn has
    // something to scroll.
    editor().setPlainText(QStringLiteral("ligne\n").repeated(300));
    const QFont defaultFont = editor().document()->defaultFont();
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(editor().zoom(), 110);
    // Turns add up: two halves of 60 make one notch, so the second one steps 110 to 125.
    wheel(60, Qt::ControlModifier); // half a notch: nothing yet
    EXPECT_EQ(editor().zoom(), 110);
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(editor().zoom(), 125);
    // Three notches down from 125 go through 110 and 100 to 90.
    wheel(-360, Qt::ControlModifier);
    EXPECT_EQ(editor().zoom(), 90);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(editor().zoom(), 90);
    // Zoom never reaches the document: its default font and its modified flag are untouched.
    EXPECT_EQ(editor().document()->defaultFont(), defaultFont);
    EXPECT_FALSE(editor().modified());
}

// A document with formatting, a picture and a table, as another program might write it.
const char* const kRichDocument =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
    "{\\colortbl;\\red200\\green0\\blue0;}"
    "\\pard\\fs24 Titre {\\b gras} {\\cf1 rouge}\\par"
    "\\pard\\li720\\f1\\fs18 retrait {\\pict\\pngblip\\picw1\\pich1\\picwgoal300\\pichgoal300 "
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d4944415478da63f8cfc0f01f0005000201a0e5a3e30000000049454e44ae426082}\\par"
    "\\trowd\\cellx2000\\cellx4000 a\\cell b\\cell\\row\\pard fin\\par}";

// Counts the times an editor holding text changes width: each lays its document out anew,
// and a long table whole.
struct WidthChanges : QObject {
    // Counts only width changes of editors whose document has text; height-only resizes and empty
    // editors do not count.
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            if (auto* editor = qobject_cast<TRichEdit98*>(watched);
                editor && !editor->document()->isEmpty() &&
                static_cast<QResizeEvent*>(e)->oldSize().width() !=
                    static_cast<QResizeEvent*>(e)->size().width())
                ++count;
        // Returning false lets every event go on to its target.
        return false;
    }
};

TEST_F(DisplayTest, AFileIsReadIntoAPageThatAlreadyHasItsWidth) {
    const QString first = writeFile(QStringLiteral("un.rtf"), kRichDocument);
    const QString second = writeFile(QStringLiteral("deux.rtf"), kRichDocument);
    WidthChanges changes;
    // The filter is installed before the window starts, so the opening of the first file is
    // watched too.
    qApp->installEventFilter(&changes);
    // The first page takes the place of the empty window's panel, the next one a tab.
    start({first});
    processEvents();
    f().OpenOrActivate(second);
    processEvents();
    qApp->removeEventFilter(&changes);
    ASSERT_EQ(f().PageControl1->pageCount(), 2);
    EXPECT_FALSE(editor().document()->isEmpty());
    // Zero means each file's text arrived after its editor already had its final width.
    EXPECT_EQ(changes.count, 0);
}

TEST_F(DisplayTest, ZoomChangesNoByteOfTheSavedFileNorThePrintedPages) {
    const QString path = writeFile(QStringLiteral("zoom.rtf"), kRichDocument);
    start();
    f().OpenOrActivate(path);
    ASSERT_NE(f().activeEditor(), nullptr);
    // Saving once first makes the baseline the writer's own output, not the bytes of the source
    // file.
    f().Enregistrer1Click();
    const QByteArray before = readFile(path);
    ASSERT_FALSE(before.isEmpty());

    QImage page(800, 1000, QImage::Format_RGB32);
    // formatRange lays the text out in a 300 by 120 area from position 0 and returns where the
    // next page would begin; each call is followed by releaseFormatRange.
    const auto printedUpTo = [&] {
        QPainter painter(&page);
        const int next = editor().formatRange(&painter, &page, QRect(0, 0, 300, 120), 0);
        editor().releaseFormatRange();
        return next;
    };
    const int printed = printedUpTo();
    const int undoSteps = editor().document()->availableUndoSteps();

    // Each zoom, largest, smallest and back up, must leave the flag, the caption's star, undo,
    // page breaks and saved bytes as they were.
    for (int z : {300, 25, 500}) {
        editor().setZoom(z);
        EXPECT_FALSE(editor().modified()) << z;
        EXPECT_FALSE(f().activePage()->caption().endsWith(QLatin1Char('*'))) << z;
        EXPECT_EQ(editor().document()->availableUndoSteps(), undoSteps) << z;
        EXPECT_EQ(printedUpTo(), printed) << z;
        f().Enregistrer1Click();
        EXPECT_EQ(readFile(path), before) << z;
    }
    EXPECT_TRUE(prompter().messages().isEmpty());
}

// A desktop in a dark theme for the time of a test.
class DarkDesktop {
public:
    // The palette in place before is kept and restored by the destructor; processEvents lets
    // widgets take in the palette change each time.
    DarkDesktop() : previous_(QApplication::palette()) {
        QPalette dark = QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
        dark.setColor(QPalette::Window, QColor(45, 45, 45));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Button, QColor(50, 50, 50));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        QApplication::setPalette(dark);
        QCoreApplication::processEvents();
    }
    ~DarkDesktop() {
        QApplication::setPalette(previous_);
        QCoreApplication::processEvents();
    }

private:
    QPalette previous_;
};

// Only the dark grey ink swaps to a light grey on a dark palette; the blue stroke stays as it is.
TEST(ThemeIcons, TheInkTurnsLightOnADarkPaletteOnly) {
    const QByteArray svg = "<path stroke=\"#3a3a3a\"/><path stroke=\"#2b78c5\"/>";
    EXPECT_EQ(svgForPalette(svg, false), svg);
    EXPECT_EQ(svgForPalette(svg, true), "<path stroke=\"#e6e6e6\"/><path stroke=\"#2b78c5\"/>");
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    EXPECT_FALSE(isDarkPalette(light));
    light.setColor(QPalette::Window, QColor(40, 40, 40));
    light.setColor(QPalette::WindowText, QColor(220, 220, 220));
    EXPECT_TRUE(isDarkPalette(light));
}

TEST_F(DisplayTest, ADarkDesktopLeavesThePagesColoursAndTheWrittenRtfAlone) {
    const QString path = writeFile(QStringLiteral("couleurs.rtf"), kRichDocument);
    start();
    f().OpenOrActivate(path);
    f().Nouveau1Click();
    QTest::keyClicks(&editor(), QStringLiteral("tape"));
    const auto pageColours = [](const TRichEdit98& e) {
        return std::pair(e.palette().color(QPalette::Text), e.palette().color(QPalette::Base));
    };
    // Both pages, the typed one and the opened one, are expected to show black text on white.
    const std::pair blackOnWhite(QColor(Qt::black), QColor(Qt::white));
    TRichEdit98& typed = editor();
    TRichEdit98& opened = *qobject_cast<TDocumentPage*>(f().PageControl1->widget(0))->editor();
    EXPECT_EQ(pageColours(typed), blackOnWhite);
    EXPECT_EQ(pageColours(opened), blackOnWhite);
    const QByteArray typedRtf = typed.streamOut(StreamFormat::Rtf);
    const QByteArray openedRtf = opened.streamOut(StreamFormat::Rtf);
    const QString lightStatus = f().sbar->styleSheet();

    DarkDesktop dark;
    EXPECT_TRUE(isDarkPalette(f().palette()));
    // The window's chrome restyles with the desktop, while the pages and the RTF they write stay
    // as they were.
    EXPECT_NE(f().sbar->styleSheet(), lightStatus); // the chrome follows the desktop
    EXPECT_EQ(pageColours(typed), blackOnWhite);    // the pages do not
    EXPECT_EQ(pageColours(opened), blackOnWhite);
    EXPECT_EQ(typed.streamOut(StreamFormat::Rtf), typedRtf);
    EXPECT_EQ(opened.streamOut(StreamFormat::Rtf), openedRtf);
    // A page made now, and text typed on it, come out as in a light theme.
    f().Nouveau1Click();
    EXPECT_EQ(pageColours(editor()), blackOnWhite);
    QTest::keyClicks(&editor(), QStringLiteral("tape"));
    // Text typed under the dark theme writes the same RTF as text typed under the light one.
    EXPECT_EQ(editor().streamOut(StreamFormat::Rtf), typedRtf);
    // Automatic text means the page's black, and system colours of the settings file
    // their classic values, whatever the theme.
    EXPECT_EQ(windowTextColor(), QColor(Qt::black));
    EXPECT_EQ(colorFromProfile(int(0x80000008u)), QColor(Qt::black)); // window text
}

} // namespace
} // namespace nib::test
