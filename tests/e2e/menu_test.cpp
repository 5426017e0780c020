// Choices made through the real pop-up menu: the colour of the next
// vertices, the kind of the next primitive (the same five presses cover
// different regions as triangles, a strip and a fan), and Clear.
#include "tests/e2e/live_program.h"
#include "tests/e2e/menu_driver.h"
#include "tests/e2e/picture.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using MenuTest = LiveProgramTest;

TEST_F(MenuTest, BlueMakesTheNextTriangleBlue) {
    ASSERT_TRUE(chooseMenuEntry(kColorsEntry, kBlueEntry));
    const std::vector<Dot> corners = {{100, 400}, {400, 400}, {250, 100}};
    ASSERT_TRUE(pressAll(corners));
    std::vector<Probe> probes = {{250, 300, kBlue}, {250, 160, kBlue}, {150, 390, kBlue}, {50, 50, kWhite}};
    addDotProbes(probes, corners);
    EXPECT_TRUE(waitForProbes(probes));
}

// A zigzag v0 .. v4. As a strip its triangles are (v0 v1 v2) (v1 v2 v3)
// (v2 v3 v4); as a fan (v0 v1 v2) (v0 v2 v3) (v0 v3 v4); as triangles only
// the first, with v3 and v4 left as dots.
const std::vector<Dot> kZigzag = {{100, 300}, {200, 100}, {300, 300}, {400, 100}, {450, 400}};

struct KindCase {
    const char *name;
    int entry;
    // In the first triangle; in the strip only; in the fan only.
    std::vector<Probe> fills;
    // After Enter: either side of the edge v1 v3 (strip only), and on the
    // edge v0 v3 (fan only).
    std::vector<Probe> outlines;
};

// The name is all a test listing needs to show of a row.
// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const KindCase &row, std::ostream *out) { *out << row.name; }

class PrimitiveKindTest : public LiveProgramTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PrimitiveKindTest, FillsTheRegionsOfItsTriangles) {
    const KindCase &row = GetParam();
    ASSERT_TRUE(chooseMenuEntry(kPrimitivesEntry, row.entry));
    ASSERT_TRUE(pressAll(kZigzag));
    std::vector<Probe> probes = row.fills;
    probes.push_back({50, 50, kWhite});
    addDotProbes(probes, kZigzag);
    EXPECT_TRUE(waitForProbes(probes)) << row.name << ", before Enter";
    ASSERT_TRUE(pressEnter());
    probes.insert(probes.end(), row.outlines.begin(), row.outlines.end());
    EXPECT_TRUE(waitForProbes(probes)) << row.name << ", after Enter";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrimitiveKindTest,
    ::testing::Values(KindCase{"Triangles",
                               kTrianglesEntry,
                               {{190, 250, kRed}, {300, 130, kWhite}, {250, 330, kWhite}},
                               {{300, 98, kWhite}, {300, 101, kWhite}, {325, 149, kWhite}}},
                      KindCase{"TriangleStrip",
                               kStripEntry,
                               {{190, 250, kRed}, {300, 130, kRed}, {250, 330, kWhite}},
                               {{300, 98, kBlack}, {300, 101, kBlack}, {325, 149, kRed}}},
                      KindCase{"TriangleFan",
                               kFanEntry,
                               {{190, 250, kRed}, {300, 130, kWhite}, {250, 330, kRed}},
                               {{300, 98, kWhite}, {300, 101, kWhite}, {325, 149, kBlack}}}),
    [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

// Clear empties the finished triangle and the primitive in progress: the
// primitives drawn after it, in the same places in the store, start with
// one vertex each.
TEST_F(MenuTest, ClearEmptiesTheWindow) {
    ASSERT_TRUE(pressAll({{100, 400}, {400, 400}, {250, 100}}));
    ASSERT_TRUE(pressEnter());
    ASSERT_TRUE(pressAt(450, 150));
    ASSERT_TRUE(waitForProbes({{250, 300, kRed}, dotProbe(450, 150)}));
    ASSERT_TRUE(chooseMenuEntry(kClearEntry));
    EXPECT_TRUE(waitForOnlyDots({}));
    ASSERT_TRUE(pressAt(300, 200));
    EXPECT_TRUE(waitForOnlyDots({{300, 200}})) << "first primitive after Clear";
    ASSERT_TRUE(pressEnter());
    ASSERT_TRUE(pressAt(100, 100));
    EXPECT_TRUE(waitForOnlyDots({{300, 200}, {100, 100}})) << "second primitive after Clear";
}

} // namespace
