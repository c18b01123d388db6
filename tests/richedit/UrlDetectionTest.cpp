// Automatic link detection: what counts as a link, and that it only shows.
#include "tests/support/GuiTest.h"

#include "richedit/TRichEdit98.h"
#include "richedit/UrlDetection.h"
#include "richedit/rtf/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <utility>

namespace nib::test {
namespace {

TEST(UrlDetection, FindsTheKindsOfLinks) {
    struct Case {
        const char* text;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"see http://example.org/a?b=c.", {"http://example.org/a?b=c"}},
        {"(https://x.org/p) and ftp://files.net", {"https://x.org/p", "ftp://files.net"}},
        {"www.nib.fr, mailto:me@nib.fr", {"http://www.nib.fr", "mailto:me@nib.fr"}},
        {"write to jean.dupont@exemple.fr!", {"mailto:jean.dupont@exemple.fr"}},
        {"no link: http:// or www. or a@b", {}},
        {"plain words only", {}},
    };
    // Comparing whole vectors checks the count and order as well as the targets, and streaming
    // c.text names the failing case.
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const UrlMatch& m : findUrls(QString::fromUtf8(c.text)))
            got.push_back(m.target.toStdString());
        EXPECT_EQ(got, c.links) << c.text;
    }
    EXPECT_EQ(urlAt(u"go www.a.com now", 5), QStringLiteral("http://www.a.com"));
    EXPECT_EQ(urlAt(u"go www.a.com now", 1), QString());
}

class AutoUrl : public GuiTest {};

// A link counts as shown when any range in the layout's extra formats is underlined; those ranges
// live on the layout, not in the document's character formats.
bool blockShowsLink(const QTextBlock& block) {
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (r.format.fontUnderline()) return true;
    return false;
}

TEST_F(AutoUrl, DetectedLinksShowButNeverReachTheDocument) {
    TRichEdit98 editor;
    editor.resize(400, 200);
    editor.show();
    editor.setPlainText(QStringLiteral("visit www.example.org today"));
    processEvents();
    const QTextBlock block = editor.document()->firstBlock();
    EXPECT_TRUE(blockShowsLink(block));
    // The RTF written out must hold neither a hyperlink field nor an underline, so the link exists
    // only in what is drawn.
    const QByteArray rtf = editor.streamOut(StreamFormat::Rtf);
    EXPECT_FALSE(rtf.contains("HYPERLINK"));
    EXPECT_FALSE(rtf.contains("\\ul"));
    // Turning detection off removes the underline, and because only layout formats changed, the
    // document must still be unmodified.
    editor.setAutoUrlDetect(false);
    processEvents();
    EXPECT_FALSE(blockShowsLink(editor.document()->firstBlock()));
    EXPECT_FALSE(editor.document()->isModified());
}

TEST_F(AutoUrl, AClickOnADetectedLinkReportsIt) {
    TRichEdit98 editor;
    editor.resize(400, 200);
    editor.show();
    editor.setPlainText(QStringLiteral("visit www.example.org today"));
    processEvents();
    QSignalSpy clicks(&editor, &TRichEdit98::urlClick);
    QTextCursor c(editor.document());
    c.setPosition(10);
    const QPoint onLink = editor.cursorRect(c).center() + QPoint(2, 0);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, onLink);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("http://www.example.org"));
    // Position 2 is in "visit", outside the link, so this click must add no signal.
    c.setPosition(2);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, editor.cursorRect(c).center());
    EXPECT_EQ(clicks.count(), 1);
    // With detection off, a click on the same point reports nothing.
    editor.setAutoUrlDetect(false);
    c.setPosition(10);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, onLink);
    EXPECT_EQ(clicks.count(), 1);
}

// Counts the paragraphs the highlighter goes over.
struct CountingDecoration : TextDecoration {
    // Incremented once per decorate call, that is per block the highlighter goes over; returning
    // no ranges leaves the look to link detection alone.
    int calls = 0;
    QList<QTextLayout::FormatRange> decorate(const QTextBlock&, const QString&) override {
        ++calls;
        return {};
    }
};

TEST_F(AutoUrl, LinksFollowTheTextThroughNewFormatsUndoAndRedo) {
    TRichEdit98 editor;
    CountingDecoration passes;
    editor.setDecoration(&passes);
    editor.resize(400, 200);
    editor.show();
    editor.setPlainText(QStringLiteral("visit www.example.org today\nplain words sixsix"));
    processEvents();
    const auto shows = [&](int block) {
        return blockShowsLink(editor.document()->findBlockByNumber(block));
    };
    ASSERT_TRUE(shows(0));

    // New formats leave the text, and so the links, as they were: the highlighter does not
    // go over the paragraphs again, nor for their undo and redo.
    editor.selectAll();
    CharFormat bold;
    bold.mask = CFM_BOLD;
    bold.styles = fsBold;
    // Read after the first layout, so only passes caused by the format change and its undo and
    // redo are counted.
    const int before = passes.calls;
    editor.setSelCharFormat(bold);
    processEvents();
    EXPECT_EQ(passes.calls, before);
    EXPECT_TRUE(shows(0));
    editor.undo();
    editor.redo();
    EXPECT_EQ(passes.calls, before) << "undo and redo of new formats";
    EXPECT_TRUE(shows(0));

    // Undo and redo of typed text find the links again: a link typed over a word of the
    // same length, and one typed at the end.
    QTextCursor end(editor.document());
    end.movePosition(QTextCursor::End);
    const std::pair<QTextCursor, QString> typings[] = {
        {editor.document()->find(QStringLiteral("sixsix")), QStringLiteral("a@b.fr")},
        {end, QStringLiteral(" www.nib.fr")},
    };
    for (auto [at, link] : typings) {
        SCOPED_TRACE(link.toStdString());
        at.insertText(link);
        EXPECT_TRUE(shows(1));
        editor.undo();
        // Undo removes the typed text, so block 1 holds no link again.
        EXPECT_FALSE(shows(1));
        editor.redo();
        EXPECT_TRUE(shows(1));
        // Undoing at the end of each pass leaves block 1 plain for the next typing.
        editor.undo();
    }
    // editor was declared before passes, so it is destroyed after it; the decoration is unset
    // first so the editor keeps no pointer to a dead object.
    editor.setDecoration(nullptr);
}

// Draws a red wave under a set part of every paragraph, as spelling does under a word.
struct WaveDecoration : TextDecoration {
    // Character offsets from the start of a block, applied identically to every block.
    int start = 0;
    int length = 0;
    QList<QTextLayout::FormatRange> decorate(const QTextBlock&, const QString&) override {
        QTextCharFormat wave;
        wave.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        wave.setUnderlineColor(Qt::red);
        return {{start, length, wave}};
    }
};

TEST_F(AutoUrl, ADecorationIsDrawnOverALinkThatKeepsItsLook) {
    TRichEdit98 editor;
    WaveDecoration wave;
    wave.start = 3; // "it www" of "visit www.example.org today": the link starts at 6
    wave.length = 7;
    editor.setDecoration(&wave);
    editor.setPlainText(QStringLiteral("visit www.example.org today"));
    processEvents();
    const QList<QTextLayout::FormatRange> ranges =
        editor.document()->firstBlock().layout()->formats();
    ASSERT_EQ(ranges.size(), 3);
    const int spans[][2] = {{3, 3}, {6, 4}, {10, 11}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ranges[i].start, spans[i][0]) << i;
        EXPECT_EQ(ranges[i].length, spans[i][1]) << i;
    }
    EXPECT_EQ(ranges[0].format.underlineStyle(), QTextCharFormat::WaveUnderline);
    // Outside the link the wave sets no foreground, so the text keeps its own colour.
    EXPECT_FALSE(ranges[0].format.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(ranges[1].format.underlineStyle(), QTextCharFormat::WaveUnderline);
    EXPECT_EQ(ranges[1].format.foreground().color(), QColor(0, 0, 255));
    // Past the wave the link draws its own single underline in blue.
    EXPECT_EQ(ranges[2].format.underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(ranges[2].format.foreground().color(), QColor(0, 0, 255));
    editor.setDecoration(nullptr);
}

TEST_F(AutoUrl, LinksOfALongDocumentShowWhereverTheLayoutHasGot) {
    TRichEdit98 editor;
    editor.resize(400, 200);
    editor.show();
    processEvents();
    QString text;
    // 4000 paragraphs, with a link added to every 500th, gives eight linked blocks: 0, 500, …,
    // 3500.
    for (int i = 0; i < 4000; ++i)
        text += QStringLiteral("paragraphe %1 de quelques mots%2\n")
                    .arg(i)
                    .arg(i % 500 == 0 ? QStringLiteral(" www.site%1.fr").arg(i) : QString());
    editor.setPlainText(text);
    // Qt lays a long document out in steps between events: the links are there before it
    // gets to them.
    const auto* layout = editor.document()->documentLayout();
    const auto linked = [&] {
        std::vector<int> found;
        for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next())
            if (blockShowsLink(b)) found.push_back(b.blockNumber());
        return found;
    };
    const std::vector<int> expected = {0, 500, 1000, 1500, 2000, 2500, 3000, 3500};
    // Detection has covered every block straight after setPlainText, before any event lets the
    // layout move on.
    EXPECT_EQ(linked(), expected);
    // The block before the last, which is the empty block after the final newline, has no lines
    // yet, so finding its link did not force a full layout.
    EXPECT_EQ(editor.document()->lastBlock().previous().layout()->lineCount(), 0)
        << "the end was not laid out to show its links";

    // One typed on screen while the layout goes on shows at once.
    QTextCursor top(editor.document()->findBlockByNumber(1));
    // Block 1 is on screen at the top; its new link must show without waiting for the layout to
    // finish.
    top.insertText(QStringLiteral("www.nib.fr "));
    EXPECT_TRUE(blockShowsLink(editor.document()->findBlockByNumber(1)));

    // Asking for the document size makes the layout finish every remaining block now.
    layout->documentSize(); // the rest, at once
    EXPECT_EQ(linked(), (std::vector<int>{0, 1, 500, 1000, 1500, 2000, 2500, 3000, 3500}));
    // Once it has finished, every block has at least one line.
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next())
        ASSERT_GT(b.layout()->lineCount(), 0) << b.blockNumber();
}

} // namespace
} // namespace nib::test
