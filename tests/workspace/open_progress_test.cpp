// The indication shown while a long document opens, and the reader's reports behind it.
#include "richedit/rtf/Rtf.h"
#include "tests/support/GuiTest.h"
#include "workspace/OpenProgress.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace nib::test {
namespace {

using OpenProgressTest = GuiTest;

// A 60000 delay keeps the indication hidden through a report of half the file; a 0 delay shows it
// on the first report.
TEST_F(OpenProgressTest, ShowsPastItsDelayWithThePartReadAndGoesAway) {
    QMainWindow window;
    QStatusBar* bar = window.statusBar();
    window.show();
    {
        OpenProgress quick(bar, QStringLiteral("petit.rtf"), 60000);
        quick.report(0.5);
        EXPECT_FALSE(quick.shown());
        // While the indication stays hidden, no progress bar is added to the status bar.
        EXPECT_EQ(bar->findChild<QProgressBar*>(), nullptr);
    }
    {
        OpenProgress slow(bar, QStringLiteral("grand.rtf"), 0);
        slow.report(0.25);
        ASSERT_TRUE(slow.shown());
        auto* progress = bar->findChild<QProgressBar*>();
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        // The fraction read is shown as a percentage: a report of 0.25 reads 25.
        EXPECT_EQ(progress->value(), 25);
        EXPECT_GT(progress->width(), 0); // laid out at once, no event let through
        auto* label = bar->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Ouverture de grand.rtf"));
        slow.report(1.7); // never past the end
        EXPECT_EQ(progress->value(), 100);
    }
    // Once the indication goes out of scope, its bar is gone from the status bar.
    EXPECT_EQ(bar->findChild<QProgressBar*>(), nullptr);
}

TEST_F(OpenProgressTest, ReadingRtfReportsRisingPartsOfTheFile) {
    // 20000 short lines, each with a bold group and a \par, give the reader enough input to report
    // more than a few times.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (int i = 0; i < 20000; ++i)
        rtf += "Ligne {\\b " + QByteArray::number(i) + "}\\par\n";
    rtf += "}";
    std::vector<double> heard;
    QTextDocument doc;
    // The callback records every fraction of the file that the reader reports.
    ASSERT_TRUE(readRtf(rtf, doc, [&](double done) { heard.push_back(done); }));
    // There must be at least three reports; they never fall, the first is above zero, and the last
    // is above one half and at most 1.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_GT(heard.front(), 0.0);
    EXPECT_LE(heard.back(), 1.0);
    EXPECT_GT(heard.back(), 0.5);
    // Each \par line becomes one block, so there are 20000 in all.
    EXPECT_EQ(doc.blockCount(), 20000);
}

} // namespace
} // namespace nib::test
