// The view: what reshape sends to OpenGL, the pointer mapping at the
// documented pixels, the mapping as the exact inverse of the projection at
// many window shapes, and the guard against a zero-size window.
#include "sketch/primitive_store.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/program_state.h"
#include "view/view_state.h"

#include <GL/glut.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using recorder::call;
using ViewTest = ProgramTest;

// Parameterised tests drive onReshape, windowToWorld and press, then compare the recorded OpenGL
// calls, the window globals and the stored vertices with expected values. One suite checks the
// exact call list, one checks chosen pixels, one sends pixels out through windowToWorld and back
// through the recorded bounds, and one feeds in sizes that reshape ignores. Each of these reshapes
// first, because the mapping reads the size that reshape leaves behind. The log accumulates, so it
// is cleared wherever a later reshape is judged on its own.
struct Shape {
    int width;
    int height;
};

// Test names may hold only letters, digits and underscores.
std::string sizeName(int size) { return size < 0 ? "minus" + std::to_string(-size) : std::to_string(size); }

// Shape{-1, 600} gives minus1x600 here, while PrintTo prints the same shape as -1x600.
std::string shapeName(const Shape &shape) { return sizeName(shape.width) + "x" + sizeName(shape.height); }

// Test listings show each row by its window shape.
// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const Shape &shape, std::ostream *out) { *out << shape.width << "x" << shape.height; }

struct Ortho {
    double left;
    double right;
    double bottom;
    double top;
};

// Reads the bounds back from the log instead of recomputing them, so the inverse test is held to
// what reshape really sent.
Ortho recordedOrtho() {
    const std::vector<std::vector<double>> orthos = recorder::numbersOf("glOrtho");
    EXPECT_EQ(orthos.size(), 1U);
    // EXPECT_EQ lets the function run on, so an empty log has to leave here before back() is
    // called on an empty vector.
    if (orthos.empty()) {
        return Ortho{0, 0, 0, 0};
    }
    const std::vector<double> &o = orthos.back();
    return Ortho{o[0], o[1], o[2], o[3]};
}

struct ReshapeCase {
    Shape shape;
    Ortho view;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const ReshapeCase &row, std::ostream *out) { PrintTo(row.shape, out); }

class ReshapeTest : public ViewTest, public ::testing::WithParamInterface<ReshapeCase> {};

TEST_P(ReshapeTest, FitsTheShorterSideToMinusOneToOne) {
    const ReshapeCase &row = GetParam();
    onReshape(row.shape.width, row.shape.height);
    // The whole log is compared, so order counts and an extra call fails. glLoadIdentity must come
    // after glMatrixMode to act on the projection, and before glOrtho, which multiplies whatever
    // matrix is there.
    const std::vector<std::string> expected = {
        call("glViewport", 0, 0, row.shape.width, row.shape.height),
        call("glMatrixMode", GL_PROJECTION),
        call("glLoadIdentity"),
        call("glOrtho", row.view.left, row.view.right, row.view.bottom, row.view.top, 0, 10),
    };
    EXPECT_EQ(recorder::log(), expected);
    EXPECT_EQ(windowWidth, row.shape.width);
    EXPECT_EQ(windowHeight, row.shape.height);
    // Exact equality holds because reshape performs this same single division.
    EXPECT_EQ(aspectRatio, static_cast<double>(row.shape.height) / row.shape.width);
}

// For 800 by 200, aspectRatio is 0.25, so x spans -1 / 0.25 to 1 / 0.25, that is -4 to 4. For 200
// by 800 it is 4, and the other branch stretches y instead. The ratios are all powers of two, so
// the bounds come out exact.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReshapeTest,
    ::testing::Values(ReshapeCase{{512, 512}, {-1, 1, -1, 1}}, ReshapeCase{{1024, 512}, {-2, 2, -1, 1}},
                      ReshapeCase{{512, 1024}, {-1, 1, -2, 2}}, ReshapeCase{{800, 200}, {-4, 4, -1, 1}},
                      ReshapeCase{{200, 800}, {-1, 1, -4, 4}}),
    [](const ::testing::TestParamInfo<ReshapeCase> &info) { return shapeName(info.param.shape); });

struct PixelCase {
    Shape shape;
    int x;
    int y;
    double worldX;
    double worldY;
};

// The coordinates skip sizeName, so they must not be negative. The shape is included because pixel
// 0, 0 occurs in several windows and gtest needs distinct names.
std::string pixelName(const PixelCase &row) {
    return shapeName(row.shape) + "_at_" + std::to_string(row.x) + "_" + std::to_string(row.y);
}

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const PixelCase &row, std::ostream *out) { *out << pixelName(row); }

class DocumentedPixelTest : public ViewTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(DocumentedPixelTest, MapsToTheWorldPointUnderIt) {
    const PixelCase &row = GetParam();
    onReshape(row.shape.width, row.shape.height);
    const WorldPoint point = windowToWorld(row.x, row.y);
    // The window sides in this table are powers of two, so the divisions in windowToWorld lose
    // nothing and exact comparison works.
    EXPECT_EQ(point.x, row.worldX);
    EXPECT_EQ(point.y, row.worldY);
}

// Pixel (384, 768) in a 512 by 1024 window has upY = 1024 - 768 = 256, so x = 2 * 384 / 512 - 1 =
// 0.5 and y = (2 * 256 - 1024) / 512 = -1. A coordinate equal to the width or height is the far
// edge.
INSTANTIATE_TEST_SUITE_P(
    Pixels, DocumentedPixelTest,
    ::testing::Values(PixelCase{{512, 512}, 256, 256, 0, 0}, PixelCase{{512, 512}, 0, 0, -1, 1},
                      PixelCase{{512, 512}, 0, 512, -1, -1}, PixelCase{{512, 512}, 512, 0, 1, 1},
                      PixelCase{{512, 512}, 128, 384, -0.5, -0.5}, PixelCase{{1024, 512}, 0, 0, -2, 1},
                      PixelCase{{1024, 512}, 512, 256, 0, 0}, PixelCase{{1024, 512}, 1024, 512, 2, -1},
                      PixelCase{{512, 1024}, 384, 768, 0.5, -1}, PixelCase{{512, 1024}, 0, 0, -1, 2},
                      PixelCase{{512, 1024}, 512, 1024, 1, -2},
                      // No half-pixel offset: pixel 1 of 512 is 2/512 from the edge.
                      PixelCase{{512, 512}, 1, 511, -1 + 2.0 / 512, -1 + 2.0 / 512}),
    [](const ::testing::TestParamInfo<PixelCase> &info) { return pixelName(info.param); });

class InverseTest : public ViewTest, public ::testing::WithParamInterface<Shape> {};

// The pixel a world point lands on under the projection reshape set up,
// with y counted upwards from the bottom edge.
struct Pixel {
    // Kept as doubles so that a fractional miss shows instead of being rounded away.
    double x;
    double upY;
};

// Turns the point into a fraction of the bounds, then into pixels: with x from -2 to 2 over 1024
// pixels, x = 0.5 gives 2.5 / 4 * 1024 = 640.
Pixel project(const Ortho &view, const Shape &shape, WorldPoint point) {
    return Pixel{(point.x - view.left) / (view.right - view.left) * shape.width,
                 (point.y - view.bottom) / (view.top - view.bottom) * shape.height};
}

TEST_P(InverseTest, ThePointerMappingUndoesTheProjection) {
    const Shape shape = GetParam();
    onReshape(shape.width, shape.height);
    const Ortho view = recordedOrtho();
    constexpr double kTolerance = 1e-12;

    const WorldPoint bottomLeft = windowToWorld(0, shape.height);
    EXPECT_NEAR(bottomLeft.x, view.left, kTolerance);
    EXPECT_NEAR(bottomLeft.y, view.bottom, kTolerance);
    const WorldPoint topRight = windowToWorld(shape.width, 0);
    EXPECT_NEAR(topRight.x, view.right, kTolerance);
    EXPECT_NEAR(topRight.y, view.top, kTolerance);
    EXPECT_NEAR(std::fmin(view.right - view.left, view.top - view.bottom), 2.0, kTolerance)
        << "the shorter side spans -1 to 1";

    // Covers both edges, their neighbours and the interior. For a side of 1 the list is 0, 1, 0,
    // 0, 0, 1, which merely repeats checks.
    for (const int x : {0, 1, shape.width / 3, shape.width / 2, shape.width - 1, shape.width}) {
        for (const int y : {0, 1, shape.height / 3, shape.height / 2, shape.height - 1, shape.height}) {
            const Pixel back = project(view, shape, windowToWorld(x, y));
            EXPECT_NEAR(back.x, x, 1e-9) << "pixel (" << x << ", " << y << ")";
            EXPECT_NEAR(back.upY, shape.height - y, 1e-9) << "pixel (" << x << ", " << y << ")";
        }
    }
}

// 513 by 512 and 512 by 513 lie just either side of aspectRatio 1, where reshape and windowToWorld
// change branch.
INSTANTIATE_TEST_SUITE_P(Shapes, InverseTest,
                         ::testing::Values(Shape{512, 512}, Shape{1024, 512}, Shape{512, 1024},
                                           Shape{511, 300}, Shape{300, 511}, Shape{513, 512}, Shape{512, 513},
                                           Shape{1, 1}, Shape{1, 977}, Shape{977, 1}, Shape{1920, 1080},
                                           Shape{32767, 3}),
                         [](const ::testing::TestParamInfo<Shape> &info) { return shapeName(info.param); });

class ZeroSizeTest : public ViewTest, public ::testing::WithParamInterface<Shape> {};

bool isFinite(WorldPoint point) { return std::isfinite(point.x) && std::isfinite(point.y); }

TEST_P(ZeroSizeTest, KeepsTheLastRealViewAndRecoversExactly) {
    const Shape degenerate = GetParam();
    onReshape(800, 600);
    // Kept for a call-by-call comparison with the final reshape.
    const std::vector<std::string> realReshape = recorder::log();
    recorder::clearLog();

    onReshape(degenerate.width, degenerate.height);
    EXPECT_EQ(recorder::callCount(), 0) << "no division by zero may reach glOrtho";
    EXPECT_EQ(windowWidth, 800);
    EXPECT_EQ(windowHeight, 600);
    EXPECT_EQ(aspectRatio, 0.75);
    EXPECT_TRUE(std::isfinite(aspectRatio));

    press(0, 0);
    // This is the centre of the kept 800 by 600 view: x = (800 - 800) / 600 = 0 and y = 600 / 600
    // - 1 = 0.
    press(400, 300);
    // ASSERT stops the test here, since the checks below read both vertices.
    ASSERT_EQ(primitives[0].vertexCount, 2);
    for (int i = 0; i < 2; ++i) {
        const Vertex &vertex = primitives[0].vertices[i];
        EXPECT_TRUE(isFinite(WorldPoint{vertex.x, vertex.y})) << "vertex " << i;
    }
    EXPECT_EQ(primitives[0].vertices[1].x, 0.0);
    EXPECT_EQ(primitives[0].vertices[1].y, 0.0);

    recorder::clearLog();
    onReshape(800, 600);
    EXPECT_EQ(recorder::log(), realReshape);
    EXPECT_EQ(aspectRatio, 0.75);
}

// Unguarded, width 0 would divide by zero in the ratio itself, and height 0 in 1 / aspectRatio.
INSTANTIATE_TEST_SUITE_P(Degenerate, ZeroSizeTest,
                         ::testing::Values(Shape{0, 0}, Shape{0, 600}, Shape{800, 0}, Shape{-1, 600},
                                           Shape{800, -1}),
                         [](const ::testing::TestParamInfo<Shape> &info) { return shapeName(info.param); });

// Pixel 0 maps to -1 in the starting window and to (0 - 1024) / 512 = -2 after the reshape. The
// first vertex keeps its -1, because vertices are stored in world coordinates.
TEST_F(ViewTest, TheMappingFollowsTheCurrentWindowSize) {
    press(0, 0);
    onReshape(1024, 512);
    press(0, 0);
    EXPECT_EQ(primitives[0].vertices[0].x, -1.0);
    EXPECT_EQ(primitives[0].vertices[1].x, -2.0);
    EXPECT_EQ(primitives[0].vertices[1].y, 1.0);
}

} // namespace
