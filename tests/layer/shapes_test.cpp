// Points and wide lines against pixels worked out by hand: which columns
// and rows OpenGL's rules give a 10 px point and a 5 px aliased line, with
// the ties on pixel centres going where the desktop driver puts them (the
// lower row of a horizontal line, the left column of a vertical one, the
// upper row of a rising line and the lower of a falling one).
// Pixels are OpenGL's: column x, row y counted from the bottom.
#include "tests/layer/coverage.h"
#include "web/gl/raster_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

WindowVertex at(float x, float y) { return WindowVertex{x, y, 0.0F, Rgba{0, 0, 0, 255}}; }

struct PointCase {
    const char *name;
    float x;
    float y;
    float size;
    int left; // the block of pixels covered
    int bottom;
    int right;
    int top;
};

class PointSquareTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointSquareTest, CoversTheBlockOfItsSize) {
    const PointCase &row = GetParam();
    EXPECT_EQ(coveredPixels(pointSquare(at(row.x, row.y), row.size)),
              pixelBlock(row.left, row.bottom, row.right, row.top));
}

INSTANTIATE_TEST_SUITE_P(Cases, PointSquareTest,
                         ::testing::Values(
                             // A press lands on a pixel corner: ten columns and rows, five on each side.
                             PointCase{"TenOnAPixelCorner", 100.0F, 100.0F, 10.0F, 95, 95, 104, 104},
                             // Turned vertices fall between corners: the nearest corner is the centre.
                             PointCase{"TenNearerTheLowerCorner", 100.4F, 99.6F, 10.0F, 95, 95, 104, 104},
                             PointCase{"TenNearerTheUpperCorner", 100.6F, 100.5F, 10.0F, 96, 96, 105, 105},
                             // An odd size centres on a pixel centre.
                             PointCase{"FiveOnAPixelCorner", 100.0F, 100.0F, 5.0F, 98, 98, 102, 102},
                             // Sizes round to whole pixels, and never below one.
                             PointCase{"RoundedUp", 100.0F, 100.0F, 9.6F, 95, 95, 104, 104},
                             PointCase{"AtLeastOnePixel", 10.2F, 10.7F, 0.2F, 10, 10, 10, 10},
                             // Twice the density: twenty device pixels for ten page pixels.
                             PointCase{"TwentyForADensityOfTwo", 200.0F, 200.0F, 20.0F, 190, 190, 209, 209}),
                         [](const ::testing::TestParamInfo<PointCase> &info) {
                             return std::string(info.param.name);
                         });

struct LineCase {
    const char *name;
    WindowVertex a;
    WindowVertex b;
    float width;
    int column; // one column (x-major) or row (y-major) across the line
    bool xMajor;
    int from; // the rows (or columns) covered there
    int to;
};

class WideLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(WideLineTest, CoversWidthPixelsAcrossItsMinorAxis) {
    const LineCase &row = GetParam();
    std::set<Pixel> across;
    for (const Pixel &pixel : coveredPixels(wideLine(row.a, row.b, row.width))) {
        if ((row.xMajor ? pixel.first : pixel.second) == row.column) {
            across.insert(pixel);
        }
    }
    const std::set<Pixel> expected = row.xMajor ? pixelBlock(row.column, row.from, row.column, row.to)
                                                : pixelBlock(row.from, row.column, row.to, row.column);
    EXPECT_EQ(across, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WideLineTest,
    ::testing::Values(
        // Along a row at y = 200: centres 197.5 and 202.5 tie; the lower is taken.
        LineCase{"HorizontalTakesTheLowerTie", at(100, 200), at(300, 200), 5.0F, 150, true, 197, 201},
        LineCase{"HorizontalEitherDirection", at(300, 200), at(100, 200), 5.0F, 299, true, 197, 201},
        // Along a column at x = 100: the left tie column is taken.
        LineCase{"VerticalTakesTheLeftTie", at(100, 100), at(100, 300), 5.0F, 120, false, 97, 101},
        // y = 212 + 2/3 (x - 100): at column 392 (centre 392.5) it passes
        // y = 407, so centres 404.5 and 409.5 tie; rising, the upper is taken.
        LineCase{"RisingTakesTheUpperTie", at(100, 212), at(400, 412), 5.0F, 392, true, 405, 409},
        // Falling through y = 217 there: the lower tie is taken.
        LineCase{"FallingTakesTheLowerTie", at(100, 412), at(400, 212), 5.0F, 392, true, 214, 218},
        // At 45 degrees the line counts as x-major: at column 150 (centre
        // 150.5) it passes y = 150.5, so rows 148.5 .. 152.5 fit.
        LineCase{"DiagonalIsXMajor", at(100, 100), at(200, 200), 5.0F, 150, true, 148, 152},
        // y = 0.3 x: at column 50 (centre 50.5) y = 15.15, rows 12.65 .. 17.65.
        LineCase{"ShallowSlope", at(0, 0), at(100, 30), 5.0F, 50, true, 13, 17},
        // x = 0.3 y: at row 50 x = 15.15, columns 12.65 .. 17.65.
        LineCase{"SteepSlope", at(0, 0), at(30, 100), 5.0F, 50, false, 13, 17},
        // Widths round to whole pixels: 4.6 draws 5, 3 draws 3 (centres 198.5 .. 201.5 at y = 200).
        LineCase{"WidthRounded", at(100, 200), at(300, 200), 4.6F, 150, true, 197, 201},
        LineCase{"OddWidthThree", at(100, 200), at(300, 200), 3.0F, 150, true, 198, 200},
        LineCase{"EvenWidthTwo", at(100, 200.5F), at(300, 200.5F), 2.0F, 150, true, 199, 200}),
    [](const ::testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

TEST(WideLineTest, RunsFromEndToEndAndCarriesBothColours) {
    WindowVertex a = at(100, 200);
    WindowVertex b = at(300, 200);
    b.color = Rgba{255, 0, 0, 255};
    const Quad quad = wideLine(a, b, 5.0F);
    int columns = 0;
    for (const Pixel &pixel : coveredPixels(quad)) {
        columns += pixel.second == 199 ? 1 : 0;
    }
    EXPECT_EQ(columns, 200) << "columns 100 .. 299";
    EXPECT_EQ(quad.corner[0].color.red, 0);
    EXPECT_EQ(quad.corner[1].color.red, 255);
    EXPECT_EQ(quad.corner[2].color.red, 255);
    EXPECT_EQ(quad.corner[3].color.red, 0);
}

// A 512 x 512 viewport at the window's corner.
constexpr ClipRectangle kWindow{0.0F, 0.0F, 512.0F, 512.0F};

struct PointClipCase {
    const char *name;
    float x;
    float y;
    bool drawn;
};

class PointClipTest : public ::testing::TestWithParam<PointClipCase> {};

TEST_P(PointClipTest, DrawsAPointOnlyWhenItsVertexIsInTheViewport) {
    const PointClipCase &row = GetParam();
    EXPECT_EQ(pointDrawn(at(row.x, row.y), kWindow), row.drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointClipTest,
                         ::testing::Values(PointClipCase{"Inside", 256.0F, 256.0F, true},
                                           PointClipCase{"OnTheLeftEdge", 0.0F, 100.0F, true},
                                           PointClipCase{"OnTheTopRightCorner", 512.0F, 512.0F, true},
                                           // Its square would cover columns 0 .. 2.
                                           PointClipCase{"JustLeftOfTheWindow", -1.6F, 100.0F, false},
                                           PointClipCase{"JustBelowTheWindow", 100.0F, -0.01F, false},
                                           PointClipCase{"JustAboveTheWindow", 100.0F, 513.5F, false},
                                           PointClipCase{"RightOfTheWindow", 520.0F, 100.0F, false}),
                         [](const ::testing::TestParamInfo<PointClipCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(LineClipTest, LeavesALineInsideTheViewportAsItIs) {
    WindowVertex a = at(100.25F, 30.5F);
    WindowVertex b = at(400.75F, 480.0F);
    ASSERT_TRUE(clipLine(a, b, kWindow));
    EXPECT_EQ(a.x, 100.25F);
    EXPECT_EQ(a.y, 30.5F);
    EXPECT_EQ(b.x, 400.75F);
    EXPECT_EQ(b.y, 480.0F);
}

TEST(LineClipTest, DropsALineWhollyOutside) {
    WindowVertex a = at(-30.0F, 100.0F);
    WindowVertex b = at(-1.0F, 400.0F);
    EXPECT_FALSE(clipLine(a, b, kWindow));
    WindowVertex c = at(100.0F, 600.0F);
    WindowVertex d = at(700.0F, 550.0F);
    EXPECT_FALSE(clipLine(c, d, kWindow)) << "beside the window, past its corner";
    WindowVertex e = at(100.0F, -3.0F);
    WindowVertex f = at(300.0F, -3.0F);
    EXPECT_FALSE(clipLine(e, f, kWindow)) << "along the bottom edge, below it";
}

// y = -3 + x / 10 from x = 0 is below the window until x = 30, where it
// enters, three tenths of the way along: its depth and colour there.
TEST(LineClipTest, CutsALineWhereItCrossesTheEdgeWithItsDepthAndColourThere) {
    WindowVertex a = at(0.0F, -3.0F);
    WindowVertex b = at(100.0F, 7.0F);
    a.z = -1.0F;
    b.z = 0.0F;
    b.color = Rgba{200, 0, 0, 255};
    ASSERT_TRUE(clipLine(a, b, kWindow));
    EXPECT_FLOAT_EQ(a.x, 30.0F);
    EXPECT_FLOAT_EQ(a.y, 0.0F);
    EXPECT_FLOAT_EQ(a.z, -0.7F);
    EXPECT_EQ(a.color.red, 60);
    EXPECT_EQ(b.x, 100.0F) << "the end inside stays";
    EXPECT_EQ(b.color.red, 200);
}

// A shallow line from below the window into it: clipped before it is
// widened, its five rows reach no column left of where it enters, as the
// desktop driver draws it; the line widened whole would put the rows of
// its part outside into the window's bottom rows.
TEST(LineClipTest, AWideLineFromOutsideCoversOnlyColumnsWhereItIsInside) {
    WindowVertex a = at(0.0F, -3.0F);
    WindowVertex b = at(100.0F, 7.0F);
    const std::set<Pixel> whole = coveredPixels(wideLine(a, b, 5.0F));
    ASSERT_TRUE(clipLine(a, b, kWindow));
    int leftmostInside = 512;
    for (const Pixel &pixel : coveredPixels(wideLine(a, b, 5.0F))) {
        if (pixel.second >= 0) {
            leftmostInside = std::min(leftmostInside, pixel.first);
        }
    }
    EXPECT_EQ(leftmostInside, 30) << "the line is at y = 0 at x = 30";
    EXPECT_TRUE(whole.count(Pixel{10, 0}) == 1) << "the whole line's width would reach row 0 at column 10";
}

TEST(TriangleQuadTest, RepeatsTheLastCornerAndCoversTheTriangle) {
    const Quad quad = triangleQuad(at(0, 0), at(10, 0), at(0, 10));
    EXPECT_EQ(quad.corner[3].x, quad.corner[2].x);
    EXPECT_EQ(quad.corner[3].y, quad.corner[2].y);
    // Centres strictly inside x + y < 10: 9 + 8 + ... + 1 pixels, none on the hypotenuse.
    EXPECT_EQ(coveredPixels(quad).size(), 45U);
}

} // namespace
