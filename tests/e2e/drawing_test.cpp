// Drawing with presses and Enter in a 512 x 512 window: dots where the
// pointer was, a red fill from the third vertex, the black outline only once
// Enter finishes a triangle, and the order of overlapping primitives.
#include "tests/e2e/live_program.h"
#include "tests/e2e/menu_driver.h"
#include "tests/e2e/picture.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using DrawingTest = LiveProgramTest;

// Corners A (bottom left), B (bottom right), C (top). The edge probes sit
// 1.25 to 1.75 pixels either side of each edge at its middle: inside the
// 5 pixel outline, and on the fill or the background without it.
const Dot kCornerA{100, 400};
const Dot kCornerB{400, 400};
const Dot kCornerC{250, 100};

const std::vector<Probe> kInsideEdges = {{250, 398, kRed}, {176, 250, kRed}, {323, 250, kRed}};
const std::vector<Probe> kOutsideEdges = {{250, 401, kWhite}, {173, 250, kWhite}, {326, 250, kWhite}};
const std::vector<Probe> kTriangleRegions = {
    {250, 300, kRed}, {250, 160, kRed},   {150, 390, kRed},
    {50, 50, kWhite}, {450, 450, kWhite}, {100, 200, kWhite},
};

std::vector<Probe> triangleProbes(bool outlined) {
    std::vector<Probe> probes = kTriangleRegions;
    addDotProbes(probes, {kCornerA, kCornerB, kCornerC});
    for (const std::vector<Probe> *edgeSide : {&kInsideEdges, &kOutsideEdges}) {
        for (Probe probe : *edgeSide) {
            probe.color = outlined ? kBlack : probe.color;
            probes.push_back(probe);
        }
    }
    return probes;
}

TEST_F(DrawingTest, ThreePressesFillARedTriangleThatEnterOutlines) {
    ASSERT_TRUE(pressAt(kCornerA.x, kCornerA.y));
    EXPECT_TRUE(waitForOnlyDots({kCornerA}));
    ASSERT_TRUE(pressAt(kCornerB.x, kCornerB.y));
    EXPECT_TRUE(waitForOnlyDots({kCornerA, kCornerB}));
    ASSERT_TRUE(pressAt(kCornerC.x, kCornerC.y));
    EXPECT_TRUE(waitForProbes(triangleProbes(false))) << "three vertices, before Enter";
    ASSERT_TRUE(pressEnter());
    EXPECT_TRUE(waitForProbes(triangleProbes(true))) << "after Enter";
}

// Too few vertices for a triangle: finished by Enter, they stay dots. A
// press after Enter shows Enter has been handled, as it starts a new dot.
struct ShortCase {
    const char *name;
    std::vector<Dot> presses;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const ShortCase &row, std::ostream *out) { *out << row.name; }

class ShortPrimitiveTest : public LiveProgramTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortPrimitiveTest, ShowsDotsOnlyBeforeAndAfterEnter) {
    const std::vector<Dot> &presses = GetParam().presses;
    ASSERT_TRUE(pressAll(presses));
    EXPECT_TRUE(waitForOnlyDots(presses)) << "before Enter";
    ASSERT_TRUE(pressEnter());
    const Dot nextPress{460, 60};
    ASSERT_TRUE(pressAt(nextPress.x, nextPress.y));
    std::vector<Dot> allDots = presses;
    allDots.push_back(nextPress);
    EXPECT_TRUE(waitForOnlyDots(allDots)) << "after Enter and one more press";
}

INSTANTIATE_TEST_SUITE_P(Finished, ShortPrimitiveTest,
                         ::testing::Values(ShortCase{"OneVertex", {{120, 300}}},
                                           ShortCase{"TwoVertices", {{120, 300}, {380, 200}}}),
                         [](const ::testing::TestParamInfo<ShortCase> &info) {
                             return std::string(info.param.name);
                         });

// An older red triangle and a newer green one, each holding a vertex of
// the other and crossed by an edge of the other.
TEST_F(DrawingTest, NewerFillCoversOlderAndAllMarksStayInFront) {
    ASSERT_TRUE(pressAll({{50, 450}, {350, 450}, {200, 100}}));
    ASSERT_TRUE(pressEnter());
    ASSERT_TRUE(waitForProbes({{150, 380, kRed}, {300, 380, kRed}}));
    ASSERT_TRUE(chooseMenuEntry(kColorsEntry, kGreenEntry));
    ASSERT_TRUE(pressAll({{220, 280}, {330, 500}, {490, 300}}));
    ASSERT_TRUE(pressEnter());
    EXPECT_TRUE(waitForProbes({
        {300, 380, kGreen}, // inside both: the newer fill
        {150, 380, kRed},   // the older triangle only
        {430, 330, kGreen}, // the newer triangle only
        {450, 100, kWhite}, // neither
        dotProbe(350, 450), // older vertex inside the newer fill
        dotProbe(220, 280), // newer vertex inside the older fill
        {320, 380, kBlack}, // older edge across the newer fill
        {253, 346, kBlack}, // newer edge across the older fill
    }));
}

} // namespace
