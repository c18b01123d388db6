// The selection's size as the commands read it, whatever unit the text's font is in.
#include "richedit/FormatConversion.h"

#include <gtest/gtest.h>

#include <QTextCharFormat>

namespace nib::test {
namespace {

TEST(FormatConversion, SizesInPointsOrPixelsReadAsTwips) {
    QFont points;
    points.setPointSize(10);
    QFont pixels;
    pixels.setPixelSize(11); // the size a widget's font often comes in

    QTextCharFormat none;
    QTextCharFormat twelvePoints;
    twelvePoints.setFontPointSize(12);
    QTextCharFormat sixteenPixels;
    sixteenPixels.setProperty(QTextFormat::FontPixelSize, 16);

    const struct {
        const QTextCharFormat& format;
        const QFont& defaultFont;
        int twips;
    } cases[] = {
        {twelvePoints, pixels, 240},
        {sixteenPixels, points, 240},
        {none, points, 200},
        {none, pixels, 165}, // 11 px = 8.25 pt, never negative
    };
    for (const auto& c : cases)
        EXPECT_EQ(charFormatFromQt(c.format, c.defaultFont).heightTwips, c.twips);
}

} // namespace
} // namespace nib::test
