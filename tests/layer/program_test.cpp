// The program's own drawing (its display handler, unchanged) through the
// layer: every press shows where it landed, the newer of two overlapping
// fills comes first in the order the GPU sees (so at equal depth it keeps
// its pixels), and a full drawing of 100 primitives of 100 vertices goes
// to the GPU in a few draws.
#include "sketch/editing.h"
#include "sketch/options.h"
#include "sketch/primitive_store.h"
#include "tests/layer/coverage.h"
#include "tests/layer/recording_renderer.h"
#include "view/scene.h"
#include "view/view_state.h"
#include "web/gl/quad_batch.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A layer in OpenGL's initial state with the program's fixed drawing state
// and the view of its current window: what a frame starts from.
void startFrame() {
    startRecording();
    glEnable(GL_DEPTH_TEST);
    glPointSize(10.0F);
    glLineWidth(5.0F);
    onReshape(windowWidth, windowHeight);
}

class ProgramOverLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (Primitive &primitive : primitives) {
            primitive = Primitive{};
        }
        primitiveCount = 0;
        editing = false;
        selectedPrimitive = 0;
        selectedColor = 0;
        windowWidth = kInitialWindowWidth;
        windowHeight = kInitialWindowHeight;
        startFrame();
    }
};

void press(int x, int y) { onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y); }

std::vector<Quad> quadsOfOneRedraw() {
    startFrame();
    onDisplay();
    return recordedQuads();
}

TEST_F(ProgramOverLayerTest, APressShowsItsDotExactlyUnderThePointer) {
    // Window pixel (100, 400), y downwards: rows 395 .. 404 from the top are
    // rows 107 .. 116 from the bottom.
    press(100, 400);
    const std::vector<Quad> quads = quadsOfOneRedraw();
    ASSERT_EQ(quads.size(), 1U);
    EXPECT_EQ(coveredPixels(quads[0]), pixelBlock(95, 107, 104, 116));
}

TEST_F(ProgramOverLayerTest, PressesLandUnderThePointerInAWideWindow) {
    onReshape(1024, 512);
    press(8, 8);
    press(1016, 504);
    const std::vector<Quad> quads = quadsOfOneRedraw();
    ASSERT_EQ(quads.size(), 2U);
    EXPECT_EQ(coveredPixels(quads[0]), pixelBlock(3, 499, 12, 508));
    EXPECT_EQ(coveredPixels(quads[1]), pixelBlock(1011, 3, 1020, 12));
}

TEST_F(ProgramOverLayerTest, TheNewerFillComesFirst) {
    for (int primitive = 0; primitive < 2; ++primitive) {
        selectedColor = primitive; // red, then green
        press(100, 400);
        press(400, 400);
        press(250, 100);
        onKeyboard(kEnterKey, 0, 0);
    }
    const std::vector<Quad> quads = quadsOfOneRedraw();
    // Each: three dots, three edges, one fill; the green one first.
    ASSERT_EQ(quads.size(), 14U);
    EXPECT_EQ(quads[6].corner[0].color.green, 255) << "the newer fill, seventh";
    EXPECT_EQ(quads[13].corner[0].color.red, 255) << "the older fill, last";
    EXPECT_FLOAT_EQ(quads[6].corner[0].z, quads[13].corner[0].z) << "at the same depth";
}

TEST_F(ProgramOverLayerTest, AFullDrawingTakesAFewDraws) {
    selectedPrimitive = 1; // strips: the most edges
    for (int primitive = 0; primitive < kMaxPrimitives; ++primitive) {
        for (int vertex = 0; vertex < kMaxVertices; ++vertex) {
            press(20 + (vertex % 10) * 45, 20 + (vertex / 10) * 45 + (primitive % 5));
        }
        onKeyboard(kEnterKey, 0, 0);
    }
    ASSERT_EQ(primitiveCount, kMaxPrimitives);
    // Per strip: 100 dots, 98 triangles of three edges, 98 fills.
    EXPECT_EQ(quadsOfOneRedraw().size(), static_cast<std::size_t>(kMaxPrimitives * (100 + 98 * 3 + 98)));
    EXPECT_LE(drawCallCount(), 4);
}

} // namespace
