// The OpenGL calls the program makes, through the layer, as the quads and
// clears the GPU is handed: positions in window pixels, depths, colours,
// the polygon modes, the density of the screen, and when a batch is sent.
#include "tests/layer/coverage.h"
#include "tests/layer/recording_renderer.h"
#include "web/gl/fixed_pipeline.h"
#include "web/gl/quad_batch.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The program's state after start-up and a reshape to 512 x 512.
class PipelineTest : public ::testing::Test {
  protected:
    // Two world units span 512 pixels, so world (x, y) lands on window (256 + 256x, 256 + 256y),
    // which the expected numbers below rest on. glOrtho multiplies the current matrix, hence
    // glLoadIdentity before it. The projection stays the current matrix afterwards.
    void SetUp() override {
        startRecording();
        glClearColor(1.0F, 1.0F, 1.0F, 1.0F);
        glPointSize(10.0F);
        glLineWidth(5.0F);
        glEnable(GL_DEPTH_TEST);
        glViewport(0, 0, 512, 512);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -1.0, 1.0, 0.0, 10.0);
    }
};

// The corners land on window (128, 128), (384, 128) and (256, 384), counter-clockwise. Each colour
// is set before its vertex because a vertex takes the colour current when it is given. The polygon
// mode stays set after the call.
void drawTriangle(GLenum polygonMode, double z) {
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
    glBegin(GL_TRIANGLES);
    glColor3d(1.0, 0.0, 0.0);
    glVertex3d(-0.5, -0.5, z);
    glColor3d(0.0, 1.0, 0.0);
    glVertex3d(0.5, -0.5, z);
    glColor3d(0.0, 0.0, 1.0);
    glVertex3d(0.0, 0.5, z);
    glEnd();
}

// A square of ten pixels about (256, 256) spans 251 to 261, so it holds the centres 251.5 to
// 260.5: columns and rows 251 to 260. The glFlush hands over the pending batch before the quads
// are read.
TEST_F(PipelineTest, APointAtTheCentreCoversTheTenPixelsAroundIt) {
    glBegin(GL_POINTS);
    glColor3d(0.0, 0.0, 0.0);
    glVertex3d(0.0, 0.0, 0.0);
    glEnd();
    glFlush();
    const std::vector<Quad> quads = recordedQuads();
    ASSERT_EQ(quads.size(), 1U);
    EXPECT_EQ(coveredPixels(quads[0]), pixelBlock(251, 251, 260, 260));
    EXPECT_FLOAT_EQ(quads[0].corner[0].z, -1.0F) << "z = 0 is the near plane";
}

// Depth runs from -1 at the near plane to 1 at the far plane, ten units away, so z = -1 gives 2 *
// 1 / 10 - 1 = -0.8. A triangle travels as a quad whose last corner is repeated, so corner 3 is
// blue like corner 2.
TEST_F(PipelineTest, FillsLieBehindMarksAndCarryTheirVertexColours) {
    drawTriangle(GL_FILL, -1.0);
    glFlush();
    const std::vector<Quad> quads = recordedQuads();
    ASSERT_EQ(quads.size(), 1U);
    const Quad &fill = quads[0];
    EXPECT_FLOAT_EQ(fill.corner[0].x, 128.0F);
    EXPECT_FLOAT_EQ(fill.corner[0].y, 128.0F);
    EXPECT_FLOAT_EQ(fill.corner[2].x, 256.0F);
    EXPECT_FLOAT_EQ(fill.corner[2].y, 384.0F);
    EXPECT_FLOAT_EQ(fill.corner[0].z, -0.8F);
    EXPECT_EQ(fill.corner[0].color.red, 255);
    EXPECT_EQ(fill.corner[1].color.green, 255);
    EXPECT_EQ(fill.corner[2].color.blue, 255);
    EXPECT_EQ(fill.corner[3].color.blue, 255);
}

struct ModeCase {
    const char *name;
    GLenum mode;
    std::size_t quads;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the one PipelineTest already has.
class PolygonModeTest : public PipelineTest, public ::testing::WithParamInterface<ModeCase> {};

// A strip of five vertices is three triangles: three fills, nine edges
// (inner edges twice, as OpenGL draws them) or nine corners.
TEST_P(PolygonModeTest, DrawsEveryTriangleInItsMode) {
    glPolygonMode(GL_FRONT_AND_BACK, GetParam().mode);
    glBegin(GL_TRIANGLE_STRIP);
    const double corners[5][2] = {{-0.5, 0.0}, {-0.25, 0.5}, {0.0, 0.0}, {0.25, 0.5}, {0.5, 0.0}};
    for (const auto &corner : corners) {
        glVertex3d(corner[0], corner[1], 0.0);
    }
    glEnd();
    glFlush();
    EXPECT_EQ(recordedQuads().size(), GetParam().quads);
}

INSTANTIATE_TEST_SUITE_P(Modes, PolygonModeTest,
                         ::testing::Values(ModeCase{"Fill", GL_FILL, 3}, ModeCase{"Line", GL_LINE, 9},
                                           ModeCase{"Point", GL_POINT, 9}),
                         [](const ::testing::TestParamInfo<ModeCase> &info) {
                             return std::string(info.param.name);
                         });

// A quad, a quad strip of two quads and a pentagon: filled, as triangles;
// as lines, each polygon's own edges and never a diagonal; as points, each
// corner once per polygon; in the order of the triangles Mesa splits them
// into when a face is drawn unfilled.
struct PolygonCase {
    const char *name;
    GLenum primitive;
    GLenum mode;
    std::vector<int> ends; // each quad's corners: a point's one, a line's two, in window x
};

class PolygonTest : public PipelineTest, public ::testing::WithParamInterface<PolygonCase> {};

TEST_P(PolygonTest, DrawsItsOwnEdgesAndCorners) {
    const PolygonCase &row = GetParam();
    // Corners tagged by their window x: x = 80 * (tag + 1) pixels.
    const auto corner = [](int tag, double y) { glVertex3d((80.0 * (tag + 1)) / 256.0 - 1.0, y, 0.0); };
    glPolygonMode(GL_FRONT_AND_BACK, row.mode);
    glBegin(row.primitive);
    if (row.primitive == GL_QUAD_STRIP) {
        corner(0, -0.5);
        corner(1, -0.5);
        corner(2, 0.5);
        corner(3, 0.5);
        corner(4, -0.5);
        corner(5, -0.5);
    } else {
        const double heights[] = {-0.5, -0.6, 0.5, 0.6, 0.4};
        const int count = row.primitive == GL_QUADS ? 4 : 5;
        for (int tag = 0; tag < count; ++tag) {
            corner(tag, heights[tag]);
        }
    }
    glEnd();
    glFlush();
    // A point's square is centred on its corner; a line's quad runs from
    // one end to the other, widened across its minor axis.
    const auto tag = [](float x) { return static_cast<int>(std::lround(x / 80.0F)) - 1; };
    std::vector<int> ends;
    for (const Quad &quad : recordedQuads()) {
        const WindowVertex *c = quad.corner;
        if (row.mode == GL_POINT) {
            ends.push_back(tag((c[0].x + c[2].x) / 2.0F));
        } else if (row.mode == GL_LINE && c[0].x == c[3].x) {
            ends.insert(ends.end(), {tag(c[0].x), tag(c[1].x)});
        } else if (row.mode == GL_LINE) {
            ends.insert(ends.end(), {tag((c[0].x + c[1].x) / 2.0F), tag((c[2].x + c[3].x) / 2.0F)});
        } else {
            ends.push_back(tag(c[0].x));
        }
    }
    EXPECT_EQ(ends, row.ends);
}

INSTANTIATE_TEST_SUITE_P(
    Polygons, PolygonTest,
    ::testing::Values(PolygonCase{"QuadFilled", GL_QUADS, GL_FILL, {0, 0}},
                      PolygonCase{"QuadAsLines", GL_QUADS, GL_LINE, {3, 0, 0, 1, 1, 2, 2, 3}},
                      PolygonCase{"QuadAsPoints", GL_QUADS, GL_POINT, {0, 3, 1, 2}},
                      PolygonCase{"QuadStripFilled", GL_QUAD_STRIP, GL_FILL, {0, 0, 2, 2}},
                      PolygonCase{"QuadStripAsLines",
                                  GL_QUAD_STRIP,
                                  GL_LINE,
                                  {2, 0, 0, 1, 3, 2, 1, 3, 4, 2, 2, 3, 5, 4, 3, 5}},
                      PolygonCase{"QuadStripAsPoints", GL_QUAD_STRIP, GL_POINT, {2, 0, 1, 3, 4, 2, 3, 5}},
                      PolygonCase{"PolygonFilled", GL_POLYGON, GL_FILL, {1, 2, 3}},
                      PolygonCase{"PolygonAsLines", GL_POLYGON, GL_LINE, {0, 1, 1, 2, 2, 3, 3, 4, 4, 0}},
                      PolygonCase{"PolygonAsPoints", GL_POLYGON, GL_POINT, {1, 0, 2, 3, 4}}),
    [](const ::testing::TestParamInfo<PolygonCase> &info) { return std::string(info.param.name); });

// Points and lines beyond the near (window depth -1) or the far plane are
// clipped as OpenGL clips them: a point is not drawn, a line is cut where
// it crosses the plane.
TEST_F(PipelineTest, PointsAndLinesBeyondTheNearAndFarPlanesAreClipped) {
    glBegin(GL_POINTS);
    glVertex3d(0.0, 0.0, 0.5);   // in front of the near plane
    glVertex3d(0.0, 0.0, -10.5); // behind the far one
    glVertex3d(0.0, 0.0, -10.0);
    glEnd();
    glBegin(GL_LINES);
    glVertex3d(-0.5, 0.0, 1.0); // from 1 before the near plane to 1 behind it
    glVertex3d(0.5, 0.0, -1.0);
    glEnd();
    glFlush();
    const std::vector<Quad> quads = recordedQuads();
    ASSERT_EQ(quads.size(), 2U) << "the point on the far plane and the half of the line behind the near one";
    EXPECT_FLOAT_EQ(quads[0].corner[0].z, 1.0F);
    EXPECT_NEAR(quads[1].corner[0].x, 256.0F, 0.001F);
    EXPECT_NEAR(quads[1].corner[1].x, 384.0F, 0.001F);
}

// Sizes beyond the largest the layer draws are drawn at the largest; a
// size of 0 or less is refused, as OpenGL refuses it, and the last stays.
TEST_F(PipelineTest, SizesAreHeldToWhatTheLayerDraws) {
    const auto sideOfAPoint = [](float size) {
        startRecording();
        glViewport(0, 0, 512, 512);
        glPointSize(7.0F);
        glPointSize(size);
        glBegin(GL_POINTS);
        glVertex3d(0.0, 0.0, 0.0);
        glEnd();
        glFlush();
        const Quad quad = recordedQuads().at(0);
        return quad.corner[2].x - quad.corner[0].x;
    };
    EXPECT_FLOAT_EQ(sideOfAPoint(255.0F), 255.0F);
    EXPECT_FLOAT_EQ(sideOfAPoint(1000.0F), 255.0F);
    EXPECT_FLOAT_EQ(sideOfAPoint(0.0F), 7.0F);
    EXPECT_FLOAT_EQ(sideOfAPoint(-3.0F), 7.0F);
    startRecording();
    glViewport(0, 0, 512, 512);
    glLineWidth(400.0F);
    glBegin(GL_LINES);
    glVertex3d(-0.5, 0.0, 0.0);
    glVertex3d(0.5, 0.0, 0.0);
    glEnd();
    glFlush();
    const Quad line = recordedQuads().at(0);
    EXPECT_FLOAT_EQ(line.corner[3].y - line.corner[0].y, 255.0F);
}

TEST_F(PipelineTest, OutlinedEdgesAreFivePixelLinesFromCornerToCorner) {
    drawTriangle(GL_LINE, 0.0);
    glFlush();
    const std::vector<Quad> quads = recordedQuads();
    ASSERT_EQ(quads.size(), 3U);
    // The bottom edge, y = 128 from x = 128 to 384, drawn second (after
    // the edge back to the first corner): rows 125 .. 129.
    std::set<Pixel> column200;
    for (const Pixel &pixel : coveredPixels(quads[1])) {
        if (pixel.first == 200) {
            column200.insert(pixel);
        }
    }
    EXPECT_EQ(column200, pixelBlock(200, 125, 200, 129));
}

// The second triangle has the same corners with the last two swapped, which reverses its winding.
// No call here changes glFrontFace, so OpenGL's default holds and counter-clockwise is the front.
TEST_F(PipelineTest, TheFaceDecidesThePolygonModeWhenTheyDiffer) {
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_POINT);
    glBegin(GL_TRIANGLES);
    glVertex3d(-0.5, -0.5, 0.0); // counter-clockwise: front
    glVertex3d(0.5, -0.5, 0.0);
    glVertex3d(0.0, 0.5, 0.0);
    glVertex3d(-0.5, -0.5, 0.0); // clockwise: back
    glVertex3d(0.0, 0.5, 0.0);
    glVertex3d(0.5, -0.5, 0.0);
    glEnd();
    glFlush();
    EXPECT_EQ(recordedQuads().size(), 6U) << "three edges, then three corners";
}

// SetUp leaves the projection current, so the mode is switched first; otherwise the rotation would
// multiply the projection instead of the modelview matrix.
TEST_F(PipelineTest, ARotationTurnsTheDrawingAboutTheCentre) {
    glMatrixMode(GL_MODELVIEW);
    glRotatef(90.0F, 0.0F, 0.0F, 1.0F);
    glBegin(GL_POINTS);
    glVertex3d(0.5, 0.0, 0.0);
    glEnd();
    glFlush();
    // World (0.5, 0) turned to (0, 0.5): window (256, 384).
    EXPECT_EQ(coveredPixels(recordedQuads().at(0)), pixelBlock(251, 379, 260, 388));
}

// There is no glFlush here: the clear itself has to push out the waiting triangle. Sent after the
// clear, the triangle would stay on the picture that should have been wiped.
TEST_F(PipelineTest, AClearSendsWhatCameBeforeItFirst) {
    drawTriangle(GL_FILL, -1.0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const std::vector<RecordedCall> &calls = recordedCalls();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_FALSE(calls[0].isClear);
    ASSERT_TRUE(calls[1].isClear);
    EXPECT_TRUE(calls[1].clear.color);
    EXPECT_TRUE(calls[1].clear.depth);
    EXPECT_FLOAT_EQ(calls[1].clear.red, 1.0F);
    EXPECT_FLOAT_EQ(calls[1].clear.depthValue, 1.0F);
}

// A draw call carries one viewport and one depth-test setting for all its quads, so a change to
// either must close the batch. The three triangles are given alike, and only the state between
// them splits them into three calls.
TEST_F(PipelineTest, ANewViewportOrDepthTestStartsANewDraw) {
    drawTriangle(GL_FILL, -1.0);
    glViewport(0, 0, 1024, 512);
    drawTriangle(GL_FILL, -1.0);
    glDisable(GL_DEPTH_TEST);
    drawTriangle(GL_FILL, -1.0);
    glFlush();
    const std::vector<RecordedCall> &calls = recordedCalls();
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[0].draw.state.width, 512);
    EXPECT_EQ(calls[1].draw.state.width, 1024);
    EXPECT_TRUE(calls[1].draw.state.depthTest);
    EXPECT_FALSE(calls[2].draw.state.depthTest);
}

// The ratio changes after SetUp has given the viewport, so it must also reach a viewport already
// set: 512 becomes 1024. The point grows to 20 pixels about 512, from 502 to 522, which covers
// columns and rows 502 to 521.
TEST_F(PipelineTest, TwiceTheDensityDrawsEverythingTwiceAsLarge) {
    setDevicePixelRatio(2.0F);
    glBegin(GL_POINTS);
    glVertex3d(0.0, 0.0, 0.0);
    glEnd();
    glFlush();
    const std::vector<RecordedCall> &calls = recordedCalls();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].draw.state.width, 1024);
    EXPECT_EQ(calls[0].draw.state.height, 1024);
    EXPECT_EQ(coveredPixels(calls[0].draw.quads.at(0)), pixelBlock(502, 502, 521, 521));
}

// The loop runs to kBatchQuads inclusive, one point more than a batch holds, and each point is one
// quad. The split therefore falls inside a single glBegin and glEnd pair, and no quad may be lost
// or sent twice there.
TEST_F(PipelineTest, AFullBatchIsSentAndTheNextQuadStartsAnother) {
    glBegin(GL_POINTS);
    for (int i = 0; i <= kBatchQuads; ++i) {
        glVertex3d(0.0, 0.0, 0.0);
    }
    glEnd();
    glFlush();
    const std::vector<RecordedCall> &calls = recordedCalls();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0].draw.quads.size(), static_cast<std::size_t>(kBatchQuads));
    EXPECT_EQ(calls[1].draw.quads.size(), 1U);
}

// x = -1 is the window's left edge; x = -1.005 lies 1.28 pixels left of
// it, where the point's square would still cover three columns.
TEST_F(PipelineTest, APointWhoseVertexIsOutsideTheWindowIsNotDrawn) {
    glBegin(GL_POINTS);
    glVertex3d(-1.005, 0.0, 0.0);
    glVertex3d(-1.0, 0.0, 0.0);
    glEnd();
    glFlush();
    const std::vector<Quad> quads = recordedQuads();
    ASSERT_EQ(quads.size(), 1U) << "only the point on the edge";
    // The vertex alone decides whether a point is drawn; its square is not cut at the window's
    // edge. About x = 0 it covers columns -5 to 4, five of them outside.
    EXPECT_EQ(coveredPixels(quads[0]), pixelBlock(-5, 251, 4, 260));
}

// From 5.12 pixels below the window to 5.12 above its bottom edge, which
// it crosses half-way, at x = 256: the line starts there.
TEST_F(PipelineTest, ALineIntoTheWindowStartsAtItsEdge) {
    glBegin(GL_LINES);
    glVertex3d(-0.5, -1.02, 0.0);
    glVertex3d(0.5, -0.98, 0.0);
    glEnd();
    glFlush();
    const std::vector<Quad> quads = recordedQuads();
    ASSERT_EQ(quads.size(), 1U);
    // The line rises only 10.24 pixels over 256, so its width is laid out vertically and the
    // corners keep the x of the line's ends. The tolerance allows for rounding where the line is
    // cut.
    EXPECT_NEAR(quads[0].corner[0].x, 256.0F, 0.001F);
    EXPECT_NEAR(quads[0].corner[1].x, 384.0F, 0.001F);
}

// The vertex comes before any glBegin and the glEnd has nothing to end, so the batch stays empty,
// and flushing an empty batch must not produce a call.
TEST_F(PipelineTest, VerticesOutsideBeginAndEndDrawNothing) {
    glVertex3d(0.0, 0.0, 0.0);
    glEnd();
    glFlush();
    EXPECT_TRUE(recordedCalls().empty());
}

} // namespace
