// Automatic link detection: what counts as a link, and that it only shows.
#include "tests/support/GuiTest.h"

#include "richedit/TRichEdit98.h"
#include "richedit/UrlDetection.h"
#include "richedit/rtf/Rtf.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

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
    const QByteArray rtf = editor.streamOut(StreamFormat::Rtf);
    EXPECT_FALSE(rtf.contains("HYPERLINK"));
    EXPECT_FALSE(rtf.contains("\\ul"));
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
    c.setPosition(2);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, editor.cursorRect(c).center());
    EXPECT_EQ(clicks.count(), 1);
    editor.setAutoUrlDetect(false);
    c.setPosition(10);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, onLink);
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
} // namespace nib::test
