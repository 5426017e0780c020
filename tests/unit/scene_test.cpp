// What one redraw sends to OpenGL, compared as a whole sequence: newest
// primitive first; dots, then the outline of finished primitives, then the
// fill; marks at z = 0 and fills at z = -1; colours unpacked from the
// vertices; the buffer swap last.
#include "sketch/editing.h"
#include "sketch/options.h"
#include "sketch/packed_color.h"
#include "sketch/primitive_store.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/program_state.h"
#include "view/scene.h"

#include <GL/glut.h>

#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using recorder::call;
using SceneTest = ProgramTest;

// Depth must be cleared together with colour: the depth test is enabled at start-up, and depths
// left from the previous frame could reject the new one.
constexpr unsigned int kClearMask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

// An expected vertex in OpenGL coordinates with its colour as channels from 0 to 1. Only fill uses
// the colour; dots and outline are black whatever it says.
struct Point {
    double x;
    double y;
    double red;
    double green;
    double blue;
};

using Lines = std::vector<std::string>;

void append(Lines &lines, const Lines &more) { lines.insert(lines.end(), more.begin(), more.end()); }

// No glPolygonMode call is expected here, because that mode affects polygons and has no effect on
// GL_POINTS.
Lines dots(const std::vector<Point> &points) {
    Lines lines = {call("glBegin", GL_POINTS)};
    for (const Point &p : points) {
        append(lines, {call("glColor3d", 0, 0, 0), call("glVertex3d", p.x, p.y, 0)});
    }
    lines.push_back(call("glEnd"));
    return lines;
}

// The outline uses the primitive's own mode with polygons drawn as lines, so the edges shared by
// the triangles of a strip or fan are drawn too.
Lines outline(GLenum mode, const std::vector<Point> &points) {
    Lines lines = {call("glPolygonMode", GL_FRONT_AND_BACK, GL_LINE), call("glBegin", mode)};
    for (const Point &p : points) {
        append(lines, {call("glColor3d", 0, 0, 0), call("glVertex3d", p.x, p.y, 0)});
    }
    lines.push_back(call("glEnd"));
    return lines;
}

// The polygon mode is state that stays in force, so each fill must set GL_FILL again after an
// outline has set GL_LINE.
Lines fill(GLenum mode, const std::vector<Point> &points) {
    Lines lines = {call("glPolygonMode", GL_FRONT_AND_BACK, GL_FILL), call("glBegin", mode)};
    for (const Point &p : points) {
        append(lines, {call("glColor3d", p.red, p.green, p.blue), call("glVertex3d", p.x, p.y, -1)});
    }
    lines.push_back(call("glEnd"));
    return lines;
}

TEST_F(SceneTest, AnEmptyStoreDrawsNothingBetweenClearAndSwap) {
    onDisplay();
    EXPECT_EQ(recorder::log(), (Lines{call("glClear", kClearMask), call("glutSwapBuffers")}));
}

TEST_F(SceneTest, AClearedStoreDrawsNothing) {
    addTriangles(4);
    // Clearing happens with four finished triangles and one open primitive, so neither kind may
    // leave anything to draw.
    press(1, 1);
    clearSketch();
    recorder::clearLog();
    onDisplay();
    EXPECT_EQ(recorder::log(), (Lines{call("glClear", kClearMask), call("glutSwapBuffers")}));
}

TEST_F(SceneTest, DrawsNewestFirstWithThreePassesEach) {
    // Oldest: a red triangle. Then a green-and-blue strip of four vertices.
    // Newest, still in progress: a fan with two vertices.
    press(128, 128);
    press(384, 128);
    press(256, 384);
    pressEnter();
    // The selections are set directly here, with the same values a menu choice would store.
    selectedPrimitive = 1;
    selectedColor = 1;
    press(0, 512);
    press(0, 0);
    // The colour changes in the middle of the strip, giving two green vertices followed by two
    // blue ones. The fan opened later keeps blue because the colour is not changed again.
    selectedColor = 2;
    press(512, 512);
    press(512, 0);
    pressEnter();
    selectedPrimitive = 2;
    press(256, 256);
    press(128, 384);
    recorder::clearLog();

    onDisplay();

    // Window pixels run from 0 to 512 with y downwards, while OpenGL runs from -1 to 1 with y
    // upwards. The press at (128, 128) becomes (-0.5, 0.5), and the one at (0, 512) becomes (-1,
    // -1).
    const std::vector<Point> triangle = {{-0.5, 0.5, 1, 0, 0}, {0.5, 0.5, 1, 0, 0}, {0, -0.5, 1, 0, 0}};
    const std::vector<Point> strip = {{-1, -1, 0, 1, 0}, {-1, 1, 0, 1, 0}, {1, -1, 0, 0, 1}, {1, 1, 0, 0, 1}};
    const std::vector<Point> fan = {{0, 0, 0, 0, 1}, {-0.5, -0.5, 0, 0, 1}};
    Lines expected = {call("glClear", kClearMask)};
    // The fan was never finished, so it has dots and a fill but no outline; the two older
    // primitives get all three passes.
    append(expected, dots(fan));
    append(expected, fill(GL_TRIANGLE_FAN, fan));
    append(expected, dots(strip));
    append(expected, outline(GL_TRIANGLE_STRIP, strip));
    append(expected, fill(GL_TRIANGLE_STRIP, strip));
    append(expected, dots(triangle));
    append(expected, outline(GL_TRIANGLES, triangle));
    append(expected, fill(GL_TRIANGLES, triangle));
    expected.push_back(call("glutSwapBuffers"));
    EXPECT_EQ(recorder::log(), expected);
}

// A single vertex forms no triangle, so OpenGL draws nothing for the outline and the fill. The
// calls are sent all the same: the passes depend on the primitive being finished, not on its
// vertex count.
TEST_F(SceneTest, FinishedPrimitivesOfOneOrTwoVerticesStillGetAllThreePasses) {
    press(128, 128);
    pressEnter();
    recorder::clearLog();
    onDisplay();
    const std::vector<Point> single = {{-0.5, 0.5, 1, 0, 0}};
    Lines expected = {call("glClear", kClearMask)};
    append(expected, dots(single));
    append(expected, outline(GL_TRIANGLES, single));
    append(expected, fill(GL_TRIANGLES, single));
    expected.push_back(call("glutSwapBuffers"));
    EXPECT_EQ(recorder::log(), expected);
}

TEST_F(SceneTest, TheOutlineAppearsFromTheFirstRedrawAfterFinishing) {
    press(128, 128);
    press(384, 128);
    press(256, 384);
    recorder::clearLog();
    onDisplay();
    // Each outline and each fill sets the polygon mode once, so the number of glPolygonMode calls
    // tells how many of these passes ran: one while editing, two after Enter.
    EXPECT_EQ(recorder::countOf("glPolygonMode"), 1) << "in progress: a fill and no outline";
    EXPECT_EQ(recorder::logOf("glPolygonMode"), (Lines{call("glPolygonMode", GL_FRONT_AND_BACK, GL_FILL)}));

    pressEnter();
    recorder::clearLog();
    onDisplay();
    EXPECT_EQ(recorder::logOf("glPolygonMode"), (Lines{call("glPolygonMode", GL_FRONT_AND_BACK, GL_LINE),
                                                       call("glPolygonMode", GL_FRONT_AND_BACK, GL_FILL)}));
}

struct UnpackCase {
    PackedColor packed;
    double red;
    double green;
    double blue;
};

// A row is named by its packed colour, in hex.
std::string colourName(const UnpackCase &row) {
    std::ostringstream hex;
    // setw applies only to the next item written, so it must come after the prefix to pad the
    // number itself: 0x123456 becomes "0x00123456".
    hex << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << row.packed;
    return hex.str();
}

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const UnpackCase &row, std::ostream *out) { *out << colourName(row); }

class UnpackTest : public SceneTest, public ::testing::WithParamInterface<UnpackCase> {};

TEST_P(UnpackTest, FillsWithTheChannelsOfThePackedColour) {
    const UnpackCase &row = GetParam();
    // The unpacking is checked first on its own and then through a redraw, so a failure shows
    // which of the two steps is wrong.
    const RgbColor color = unpackColor(row.packed);
    EXPECT_EQ(color.red, row.red);
    EXPECT_EQ(color.green, row.green);
    EXPECT_EQ(color.blue, row.blue);

    press(10, 10);
    // The menu offers only three colours, so the packed value is written over the stored vertex to
    // reach the others.
    primitives[0].vertices[0].color = row.packed;
    recorder::clearLog();
    onDisplay();
    const Lines colors = recorder::logOf("glColor3d");
    // One vertex of an unfinished primitive sends two colours, one for the dot and one for the
    // fill; an outline would add a third.
    ASSERT_EQ(colors.size(), 2U);
    EXPECT_EQ(colors[0], call("glColor3d", 0, 0, 0)) << "the dot stays black";
    EXPECT_EQ(colors[1], call("glColor3d", row.red, row.green, row.blue));
}

// Channels are a byte divided by 255, so 0x123456 gives 18/255, 52/255 and 86/255. The expected
// values use the same division, which lets the test compare doubles exactly. In 0x800001 each of
// the outer channels has a single bit set, at opposite ends of the byte, which would expose
// swapped or badly masked channels.
INSTANTIATE_TEST_SUITE_P(Colours, UnpackTest,
                         ::testing::Values(UnpackCase{0xFF0000, 1, 0, 0}, UnpackCase{0x00FF00, 0, 1, 0},
                                           UnpackCase{0x0000FF, 0, 0, 1}, UnpackCase{0xFFFFFF, 1, 1, 1},
                                           UnpackCase{0x123456, 0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0},
                                           UnpackCase{0x800001, 128 / 255.0, 0, 1 / 255.0},
                                           // The top byte is not a channel.
                                           UnpackCase{0xFF000000, 0, 0, 0}, UnpackCase{0xAB00FF00, 0, 1, 0}),
                         [](const ::testing::TestParamInfo<UnpackCase> &info) {
                             return colourName(info.param);
                         });

TEST_F(SceneTest, AFullStoreIsSentWhole) {
    for (int p = 0; p < kMaxPrimitives; ++p) {
        for (int v = 0; v < kMaxVertices; ++v) {
            // Each press has its own position, so the first and last vertices sent can be told
            // apart from all the others.
            press(p, v);
        }
        pressEnter();
    }
    recorder::clearLog();
    onDisplay();
    // The counts and positions below mean something only if the recorder kept the whole log.
    ASSERT_FALSE(recorder::overflowed());
    // Every primitive here is finished, so each vertex is sent three times: as a dot, in the
    // outline and in the fill.
    EXPECT_EQ(recorder::countOf("glVertex3d"), kMaxPrimitives * kMaxVertices * 3);
    EXPECT_EQ(recorder::countOf("glBegin"), kMaxPrimitives * 3);
    const std::vector<std::vector<double>> vertices = recorder::numbersOf("glVertex3d");
    // Drawing runs from the newest primitive to the oldest and from dots to fill. The first vertex
    // sent is therefore a dot of the newest at z = 0, and the last belongs to the fill of the
    // oldest at z = -1.
    const Vertex &newestFirst = primitives[kMaxPrimitives - 1].vertices[0];
    const Vertex &oldestLast = primitives[0].vertices[kMaxVertices - 1];
    EXPECT_EQ(vertices.front(), (std::vector<double>{newestFirst.x, newestFirst.y, 0}));
    EXPECT_EQ(vertices.back(), (std::vector<double>{oldestLast.x, oldestLast.y, -1}));
    EXPECT_EQ(recorder::log().back(), call("glutSwapBuffers"));
}

} // namespace
