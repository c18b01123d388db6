// The ruler widget: markers dragged with the mouse, values set quietly.
#include "editing/Trruler.h"
#include "tests/support/GuiTest.h"

#include <QTest>

namespace nib::test {
namespace {

// Each test gets a shown ruler 600 pixels wide. Every tabChange signal is recorded in events, so
// tests can check which marker was reported and with what value, and that quiet setters report
// nothing.
class RulerTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ruler = std::make_unique<Trruler>();
        ruler->resize(600, ruler->sizeHint().height());
        ruler->show();
        QObject::connect(ruler.get(), &Trruler::tabChange, [this](Trruler::Marker m, int value) {
            events.push_back({m, value});
        });
    }
    // Drags a marker by dx pixels; the first-line marker is taken at the top edge, the
    // others at the bottom.
    void drag(Trruler::Marker m, int dx) {
        const int y = m == Trruler::Marker::First ? 2 : ruler->height() - 3;
        const QPoint from(ruler->markerX(m), y);
        QTest::mousePress(ruler.get(), Qt::LeftButton, {}, from);
        // An intermediate move halfway along comes between press and release, so the ruler sees
        // the marker travel and not just a click.
        QTest::mouseMove(ruler.get(), from + QPoint(dx / 2, 0));
        QTest::mouseRelease(ruler.get(), Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
    // Converts a pixel distance into whole points using the ruler's own scale; the tests allow ±1
    // for this rounding.
    int points(int pixels) const { return qRound(pixels / ruler->pixelsPerPoint()); }

    // The ruler is destroyed before the base teardown runs.
    void TearDown() override {
        ruler.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<Trruler> ruler;
    std::vector<std::pair<Trruler::Marker, int>> events;
};

TEST_F(RulerTest, SettingValuesRaisesNoEvent) {
    ruler->setIndents(10, 20, 30);
    EXPECT_EQ(ruler->firstIndent(), 10);
    EXPECT_EQ(ruler->leftIndent(), 20);
    EXPECT_EQ(ruler->rightIndent(), 30);
    EXPECT_TRUE(events.empty());
}

// Dragging the right marker 40 pixels left raises the right indent, which counts from the right
// edge: 7 + points(40).
TEST_F(RulerTest, DroppingAMarkerReportsItsNewValue) {
    ruler->setIndents(4, 0, 7);
    const int firstX = ruler->markerX(Trruler::Marker::First);
    drag(Trruler::Marker::Right, -40);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, Trruler::Marker::Right);
    EXPECT_EQ(events[0].second, ruler->rightIndent());
    EXPECT_NEAR(ruler->rightIndent(), 7 + points(40), 1);
    EXPECT_EQ(ruler->markerX(Trruler::Marker::First), firstX); // the others stay

    drag(Trruler::Marker::Left, 30);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, Trruler::Marker::Left);
    EXPECT_NEAR(ruler->leftIndent(), points(30), 1);
    EXPECT_EQ(ruler->firstIndent(), 4);
}

// Moving the first-line marker right by 60 pixels raises the first indent by points(60). The left
// indent drops by the same amount, so first + left stays 24 and the later lines' marker keeps its
// pixel position.
TEST_F(RulerTest, MovingTheFirstLineMarkerKeepsTheLaterLinesInPlace) {
    ruler->setIndents(4, 20, 7);
    const int leftX = ruler->markerX(Trruler::Marker::Left);
    drag(Trruler::Marker::First, 60);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, Trruler::Marker::First);
    EXPECT_NEAR(ruler->firstIndent(), 4 + points(60), 1);
    EXPECT_EQ(ruler->firstIndent() + ruler->leftIndent(), 24); // a hanging indent now
    EXPECT_NEAR(ruler->markerX(Trruler::Marker::Left), leftX, 1);
}

// A zero-distance drag on the right marker and a drag starting at x = 300, away from the markers
// at these values, both leave events empty.
TEST_F(RulerTest, AClickWithoutMovingOrAwayFromMarkersChangesNothing) {
    ruler->setIndents(4, 0, 7);
    drag(Trruler::Marker::Right, 0);
    const QPoint empty(300, ruler->height() - 3);
    QTest::mousePress(ruler.get(), Qt::LeftButton, {}, empty);
    QTest::mouseRelease(ruler.get(), Qt::LeftButton, {}, empty + QPoint(50, 0));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ruler->rightIndent(), 7);
}

} // namespace
} // namespace nib::test
