// The marking replay a pick draws: the same quads as the frame, in the
// same order, each piece (a point's square, a line's quad, a filled
// triangle) in one colour of its own that names its glBegin, OpenGL's
// number of its point, line or polygon there and its vertices, for all ten
// modes in all three polygon modes; the clears in black; and what the GPU
// makes of it, worked out pixel by pixel under the depth test as the
// renderer plans each batch (a shared edge drawn once, flat runs): at
// every pixel the piece the marks name is the one that painted the frame
// there. A normal replay after it is the frame again.
#include "tests/layer/coverage.h"
#include "tests/layer/program_frames.h"
#include "tests/layer/recording_renderer.h"
#include "web/gl/batch_draws.h"
#include "web/gl/fixed_pipeline.h"
#include "web/gl/frame_record.h"
#include "web/gl/frame_replay.h"
#include "web/gl/gl_functions.h"
#include "web/gl/piece_marks.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A 64 x 64 window, the drawing in normalised device coordinates.
void startWindow() {
    startRecording();
    glViewport(0, 0, 64, 64);
}

// One frame of the calls draw makes, as the layer records it.
void recordFrame(const std::function<void()> &draw) {
    startFrame();
    draw();
    finishFrame();
}

std::vector<RecordedCall> since(std::size_t before) {
    return {recordedCalls().begin() + static_cast<long>(before), recordedCalls().end()};
}

std::vector<RecordedCall> replayed() {
    const std::size_t before = recordedCalls().size();
    replayFrame(recordedFrame(), recordedFrame().callCount - 1);
    return since(before);
}

std::vector<RecordedCall> markingReplayed(int firstPiece = 0) {
    const std::size_t before = recordedCalls().size();
    startMarkingReplay(recordedFrame().start, firstPiece);
    replayCalls(recordedFrame().calls, recordedFrame().callCount);
    finishReplay();
    return since(before);
}

std::vector<Quad> quadsOf(const std::vector<RecordedCall> &calls) {
    std::vector<Quad> quads;
    for (const RecordedCall &call : calls) {
        quads.insert(quads.end(), call.draw.quads.begin(), call.draw.quads.end());
    }
    return quads;
}

std::uint32_t colourOf(const WindowVertex &vertex) {
    return (static_cast<std::uint32_t>(vertex.color.red) << 16) |
           (static_cast<std::uint32_t>(vertex.color.green) << 8) | vertex.color.blue;
}

bool samePlaces(const Quad &a, const Quad &b) {
    for (int i = 0; i < 4; ++i) {
        const WindowVertex &p = a.corner[i];
        const WindowVertex &q = b.corner[i];
        if (p.x != q.x || p.y != q.y || p.z != q.z) {
            return false;
        }
    }
    return true;
}

bool sameClear(const ClearRequest &a, const ClearRequest &b) {
    return a.color == b.color && a.depth == b.depth && a.red == b.red && a.green == b.green &&
           a.blue == b.blue && a.alpha == b.alpha && a.depthValue == b.depthValue;
}

bool sameState(const DrawState &a, const DrawState &b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.depthTest == b.depthTest;
}

bool sameCalls(const std::vector<RecordedCall> &a, const std::vector<RecordedCall> &b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].isClear != b[i].isClear) {
            return false;
        }
        if (a[i].isClear) {
            if (!sameClear(a[i].clear, b[i].clear)) {
                return false;
            }
            continue;
        }
        const std::vector<Quad> &p = a[i].draw.quads;
        const std::vector<Quad> &q = b[i].draw.quads;
        if (p.size() != q.size() || !sameState(a[i].draw.state, b[i].draw.state) ||
            (!p.empty() && std::memcmp(p.data(), q.data(), p.size() * sizeof(Quad)) != 0)) {
            return false;
        }
    }
    return true;
}

const char *kindName(PieceKind kind) {
    switch (kind) {
    case PieceKind::kPoint:
        return "point";
    case PieceKind::kLine:
        return "line";
    case PieceKind::kArea:
        return "area";
    }
    return "?";
}

// A mark as "area 2: 2 1 3" (its element, then its vertices), and its
// glBegin apart.
std::string markText(const PieceMark &mark) {
    std::ostringstream text;
    text << kindName(mark.kind) << ' ' << mark.element << ':';
    const int count = static_cast<int>(mark.kind) + 1;
    for (int i = 0; i < count; ++i) {
        text << ' ' << mark.vertices[i];
    }
    return text.str();
}

// What the GPU paints for the calls, as the renderer draws each batch
// (planBatchDraws): at each pixel, the quad that painted it last (by its
// place among all the calls' quads) and its colour, the depth test at
// GL_LESS where it is on. Every quad here has one depth.
struct Painted {
    int quad;
    std::uint32_t colour;
};
using Picture = std::map<Pixel, Painted>;

BatchDraws draws{};

Picture painted(const std::vector<RecordedCall> &calls) {
    Picture picture;
    std::map<Pixel, float> depths;
    float clearedDepth = 1.0F;
    int first = 0;
    for (const RecordedCall &call : calls) {
        if (call.isClear) {
            if (call.clear.color) {
                picture.clear();
            }
            if (call.clear.depth) {
                depths.clear();
                clearedDepth = call.clear.depthValue;
            }
            continue;
        }
        const std::vector<Quad> &quads = call.draw.quads;
        planBatchDraws(quads.data(), static_cast<int>(quads.size()), call.draw.state.depthTest, draws);
        int last = -1;
        for (int i = 0; i < draws.indexCount; ++i) {
            const int at = draws.indices[i] / 4;
            if (at == last) {
                continue;
            }
            last = at;
            const Quad &quad = quads[static_cast<std::size_t>(at)];
            const float depth = (quad.corner[0].z + 1.0F) / 2.0F;
            EXPECT_TRUE(quad.corner[1].z == quad.corner[0].z && quad.corner[2].z == quad.corner[0].z &&
                        quad.corner[3].z == quad.corner[0].z)
                << "a quad of one depth";
            for (const Pixel &pixel : coveredPixels(quad)) {
                if (call.draw.state.depthTest) {
                    const auto kept = depths.find(pixel);
                    if (!(depth < (kept == depths.end() ? clearedDepth : kept->second))) {
                        continue;
                    }
                    depths[pixel] = depth;
                }
                picture[pixel] = Painted{first + at, colourOf(quad.corner[0])};
            }
        }
        first += static_cast<int>(quads.size());
    }
    return picture;
}

// The marks of a marking replay's quads, in order, each quad in one
// colour, which names its mark; messages say where one is amiss.
std::vector<std::string> marksOf(const std::vector<Quad> &quads, int block) {
    std::vector<std::string> texts;
    for (const Quad &quad : quads) {
        const std::uint32_t colour = colourOf(quad.corner[0]);
        for (const WindowVertex &corner : quad.corner) {
            EXPECT_EQ(colourOf(corner), colour) << "a piece in one colour";
            EXPECT_EQ(corner.color.alpha, 255);
        }
        const PieceMark *mark = markOf(colour);
        if (mark == nullptr) {
            texts.emplace_back("no mark");
            continue;
        }
        EXPECT_EQ(mark->block, block) << markText(*mark);
        texts.push_back(markText(*mark));
    }
    return texts;
}

std::vector<std::string> split(const std::string &marks) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    while (from < marks.size()) {
        const std::string::size_type end = marks.find("; ", from);
        parts.push_back(marks.substr(from, end == std::string::npos ? std::string::npos : end - from));
        from = end == std::string::npos ? marks.size() : end + 2;
    }
    return parts;
}

// The vertices of one glBegin, on a circle in order: every three make a
// triangle of some area, and none is near the window's edge.
void circle(int count) {
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * kPi * i / count + 0.3;
        glColor3d(i % 2, 0.5, 1.0 - i % 2);
        glVertex3d(0.8 * std::cos(angle), 0.8 * std::sin(angle), 0.0);
    }
}

struct ModeCase {
    const char *name;
    GLenum mode;
    int vertices;
    // The marks in the order drawn, for each polygon mode.
    const char *fill;
    const char *line;
    const char *point;
};

class ModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTest, MarksEachPieceInTheFramesOwnOrder) {
    const ModeCase &row = GetParam();
    const struct {
        GLenum polygonMode;
        const char *marks;
    } modes[] = {{GL_FILL, row.fill}, {GL_LINE, row.line}, {GL_POINT, row.point}};
    for (const auto &polygonCase : modes) {
        const GLenum polygonMode = polygonCase.polygonMode;
        SCOPED_TRACE(polygonMode == GL_FILL ? "GL_FILL" : polygonMode == GL_LINE ? "GL_LINE" : "GL_POINT");
        startWindow();
        recordFrame([&] {
            glClearColor(1.0F, 1.0F, 1.0F, 1.0F);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
            glBegin(GL_POINTS); // an empty block first: the drawing is block 1
            glEnd();
            glBegin(row.mode);
            circle(row.vertices);
            glEnd();
        });
        const std::vector<RecordedCall> frame = replayed();
        const std::vector<RecordedCall> marking = markingReplayed();
        const std::vector<Quad> frameQuads = quadsOf(frame);
        const std::vector<Quad> markedQuads = quadsOf(marking);
        ASSERT_EQ(markedQuads.size(), frameQuads.size());
        for (std::size_t i = 0; i < frameQuads.size(); ++i) {
            EXPECT_TRUE(samePlaces(markedQuads[i], frameQuads[i]))
                << "quad " << i << " drawn where the frame's is";
        }
        EXPECT_EQ(marksOf(markedQuads, 1), split(polygonCase.marks));
        EXPECT_EQ(markedPieceCount(), static_cast<int>(markedQuads.size()));
        ASSERT_TRUE(marking.front().isClear);
        const ClearRequest &clear = marking.front().clear;
        EXPECT_TRUE(clear.color && clear.depth && clear.red == 0.0F && clear.green == 0.0F &&
                    clear.blue == 0.0F)
            << "the clear gives black, no piece's colour";
        EXPECT_EQ(clear.depthValue, frame.front().clear.depthValue);
        EXPECT_TRUE(sameCalls(replayed(), frame)) << "a replay after the marking one draws the frame";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeTest,
    ::testing::Values(
        // Points and lines are as they are in every polygon mode.
        ModeCase{"Points", GL_POINTS, 3, "point 0: 0; point 1: 1; point 2: 2",
                 "point 0: 0; point 1: 1; point 2: 2", "point 0: 0; point 1: 1; point 2: 2"},
        ModeCase{"Lines", GL_LINES, 5, "line 0: 0 1; line 1: 2 3", "line 0: 0 1; line 1: 2 3",
                 "line 0: 0 1; line 1: 2 3"},
        ModeCase{"LineStrip", GL_LINE_STRIP, 4, "line 0: 0 1; line 1: 1 2; line 2: 2 3",
                 "line 0: 0 1; line 1: 1 2; line 2: 2 3", "line 0: 0 1; line 1: 1 2; line 2: 2 3"},
        ModeCase{"LineLoop", GL_LINE_LOOP, 4, "line 0: 0 1; line 1: 1 2; line 2: 2 3; line 3: 3 0",
                 "line 0: 0 1; line 1: 1 2; line 2: 2 3; line 3: 3 0",
                 "line 0: 0 1; line 1: 1 2; line 2: 2 3; line 3: 3 0"},
        // A triangle's edges go back to its first corner first.
        ModeCase{"Triangles", GL_TRIANGLES, 7, "area 0: 0 1 2; area 1: 3 4 5",
                 "line 0: 2 0; line 0: 0 1; line 0: 1 2; line 1: 5 3; line 1: 3 4; line 1: 4 5",
                 "point 0: 0; point 0: 1; point 0: 2; point 1: 3; point 1: 4; point 1: 5"},
        // The odd triangle is (2, 1, 3), as OpenGL orders it.
        ModeCase{"TriangleStrip", GL_TRIANGLE_STRIP, 5, "area 0: 0 1 2; area 1: 2 1 3; area 2: 2 3 4",
                 "line 0: 2 0; line 0: 0 1; line 0: 1 2; line 1: 3 2; line 1: 2 1; line 1: 1 3; "
                 "line 2: 4 2; line 2: 2 3; line 2: 3 4",
                 "point 0: 0; point 0: 1; point 0: 2; point 1: 2; point 1: 1; point 1: 3; "
                 "point 2: 2; point 2: 3; point 2: 4"},
        ModeCase{"TriangleFan", GL_TRIANGLE_FAN, 5, "area 0: 0 1 2; area 1: 0 2 3; area 2: 0 3 4",
                 "line 0: 2 0; line 0: 0 1; line 0: 1 2; line 1: 3 0; line 1: 0 2; line 1: 2 3; "
                 "line 2: 4 0; line 2: 0 3; line 2: 3 4",
                 "point 0: 0; point 0: 1; point 0: 2; point 1: 0; point 1: 2; point 1: 3; "
                 "point 2: 0; point 2: 3; point 2: 4"},
        // A quad's halves are one quad; drawn as lines or points, it is
        // split along v1-v3 and shows its own edges and corners alone.
        ModeCase{"Quads", GL_QUADS, 9, "area 0: 0 1 2; area 0: 0 2 3; area 1: 4 5 6; area 1: 4 6 7",
                 "line 0: 3 0; line 0: 0 1; line 0: 1 2; line 0: 2 3; line 1: 7 4; line 1: 4 5; line 1: 5 6; "
                 "line 1: 6 7",
                 "point 0: 0; point 0: 3; point 0: 1; point 0: 2; point 1: 4; point 1: 7; point 1: 5; "
                 "point 1: 6"},
        ModeCase{"QuadStrip", GL_QUAD_STRIP, 7, "area 0: 0 1 3; area 0: 0 3 2; area 1: 2 3 5; area 1: 2 5 4",
                 "line 0: 2 0; line 0: 0 1; line 0: 3 2; line 0: 1 3; line 1: 4 2; line 1: 2 3; line 1: 5 4; "
                 "line 1: 3 5",
                 "point 0: 2; point 0: 0; point 0: 1; point 0: 3; point 1: 4; point 1: 2; point 1: 3; "
                 "point 1: 5"},
        // The closing edge, from the last vertex back to the first, comes
        // last, and the polygon's fan adds no edge of its own.
        ModeCase{"Polygon", GL_POLYGON, 5, "area 0: 1 2 0; area 0: 2 3 0; area 0: 3 4 0",
                 "line 0: 0 1; line 0: 1 2; line 0: 2 3; line 0: 3 4; line 0: 4 0",
                 "point 0: 1; point 0: 0; point 0: 2; point 0: 3; point 0: 4"}),
    [](const ::testing::TestParamInfo<ModeCase> &info) { return std::string(info.param.name); });

// What a pick names at a pixel of the marking replay's picture:
// "BLOCK KIND ELEMENT: VERTICES", or "nothing".
std::string named(const Picture &marked, const Pixel &pixel) {
    const auto at = marked.find(pixel);
    const PieceMark *mark = at == marked.end() ? nullptr : markOf(at->second.colour);
    return mark == nullptr ? "nothing" : std::to_string(mark->block) + " " + markText(*mark);
}

// Window positions of the 64 x 64 window, in normalised device
// coordinates: pixel column x spans x / 32 - 1 to (x + 1) / 32 - 1.
void vertexAt(double x, double y, double z) { glVertex3d(x, y, z); }

void triangle(GLenum polygonMode, double z) {
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
    glBegin(polygonMode == GL_POINT ? GL_POINTS : GL_TRIANGLES);
    vertexAt(-0.5, -0.5, z); // pixel (16, 16)
    vertexAt(0.5, -0.5, z);  // (48, 16)
    vertexAt(0.0, 0.5, z);   // (32, 48)
    glEnd();
}

// The program's three passes over one triangle: dots nearest, the
// outline, the fill farthest; in the order given.
void marksAndFill(bool fillFirst) {
    glEnable(GL_DEPTH_TEST);
    glPointSize(7.0F);
    glLineWidth(3.0F);
    glColor3d(0.0, 0.0, 0.0);
    if (fillFirst) {
        triangle(GL_FILL, 0.5);
        triangle(GL_LINE, 0.0);
        triangle(GL_POINT, -0.5);
    } else {
        triangle(GL_POINT, -0.5);
        triangle(GL_LINE, 0.0);
        triangle(GL_FILL, 0.5);
    }
}

// Two fills at one depth, the second upside down over the first.
void twoFills(bool depthTest) {
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    }
    glColor3d(1.0, 0.0, 0.0);
    triangle(GL_FILL, 0.0);
    glColor3d(0.0, 0.0, 1.0);
    glBegin(GL_TRIANGLES);
    vertexAt(-0.5, 0.5, 0.0);
    vertexAt(0.5, 0.5, 0.0);
    vertexAt(0.0, -0.5, 0.0);
    glEnd();
}

void square(GLenum mode, GLenum polygonMode) {
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
    glBegin(mode);
    vertexAt(-0.5, -0.5, 0.0); // pixel (16, 16)
    vertexAt(0.5, -0.5, 0.0);  // (48, 16)
    vertexAt(0.5, 0.5, 0.0);   // (48, 48)
    vertexAt(-0.5, 0.5, 0.0);  // (16, 48)
    glEnd();
}

// A strip of two triangles in one colour drawn as lines: its diagonal,
// v1-v2, is both triangles' edge.
void stripAsLines(bool depthTest) {
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    }
    glLineWidth(3.0F);
    glColor3d(0.0, 0.0, 0.0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLE_STRIP);
    vertexAt(-0.5, -0.5, 0.0);
    vertexAt(-0.5, 0.5, 0.0);
    vertexAt(0.5, -0.5, 0.0);
    vertexAt(0.5, 0.5, 0.0);
    glEnd();
}

struct PixelCase {
    const char *name;
    std::function<void()> draw;
    std::vector<std::pair<Pixel, const char *>> named; // where, and what is named there
};

class PixelTest : public ::testing::TestWithParam<PixelCase> {};

// At every pixel, the piece the marking replay paints is the one the
// frame painted, as the renderer draws both; and at the pixels given, it
// is the one named.
TEST_P(PixelTest, NamesWhatPaintedThePixel) {
    startWindow();
    recordFrame([] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GetParam().draw();
    });
    const Picture frame = painted(replayed());
    const Picture marked = painted(markingReplayed());
    ASSERT_EQ(marked.size(), frame.size()) << "the marking paints the pixels the frame paints";
    for (const auto &[pixel, paint] : frame) {
        const auto at = marked.find(pixel);
        ASSERT_NE(at, marked.end()) << "pixel " << pixel.first << ", " << pixel.second;
        EXPECT_EQ(at->second.quad, paint.quad) << "pixel " << pixel.first << ", " << pixel.second;
    }
    for (const auto &[pixel, expected] : GetParam().named) {
        EXPECT_EQ(named(marked, pixel), expected) << "pixel " << pixel.first << ", " << pixel.second;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelTest,
    ::testing::Values(
        // GL_LESS: the dot over the outline over the fill, whichever came
        // first; nothing outside.
        PixelCase{"DotOverOutlineOverFill",
                  [] { marksAndFill(false); },
                  {{{16, 16}, "0 point 0: 0"},
                   {{32, 16}, "1 line 0: 0 1"},
                   {{32, 28}, "2 area 0: 0 1 2"},
                   {{5, 60}, "nothing"}}},
        PixelCase{"FillDrawnFirst",
                  [] { marksAndFill(true); },
                  {{{16, 16}, "2 point 0: 0"}, {{32, 16}, "1 line 0: 0 1"}, {{32, 28}, "0 area 0: 0 1 2"}}},
        // At one depth the first drawn keeps the pixel; without the depth
        // test the last drawn takes it.
        PixelCase{"EqualDepthsFirstDrawn", [] { twoFills(true); }, {{{32, 32}, "0 area 0: 0 1 2"}}},
        PixelCase{"NoDepthTestLastDrawn", [] { twoFills(false); }, {{{32, 32}, "1 area 0: 0 1 2"}}},
        // A quad's halves, split along v0-v2, are one quad.
        PixelCase{"QuadHalves",
                  [] { square(GL_QUADS, GL_FILL); },
                  {{{40, 24}, "0 area 0: 0 1 2"}, {{24, 40}, "0 area 0: 0 2 3"}}},
        PixelCase{"QuadCorners",
                  [] {
                      glPointSize(5.0F);
                      square(GL_QUADS, GL_POINT);
                  },
                  {{{16, 48}, "0 point 0: 3"}, {{48, 16}, "0 point 0: 1"}, {{32, 32}, "nothing"}}},
        PixelCase{"LineLoopClosing",
                  [] {
                      glLineWidth(3.0F);
                      square(GL_LINE_LOOP, GL_FILL);
                  },
                  {{{16, 32}, "0 line 3: 3 0"}, {{32, 48}, "0 line 2: 2 3"}}},
        PixelCase{"StripOddTriangle",
                  [] {
                      glBegin(GL_TRIANGLE_STRIP);
                      vertexAt(-0.75, -0.5, 0.0);
                      vertexAt(-0.5, 0.5, 0.0);
                      vertexAt(0.0, -0.5, 0.0);
                      vertexAt(0.25, 0.5, 0.0);
                      vertexAt(0.75, -0.5, 0.0);
                      glEnd();
                  },
                  {{{29, 37}, "0 area 1: 2 1 3"}, {{20, 24}, "0 area 0: 0 1 2"}}},
        // The shared edge is drawn once in the frame and twice in the
        // marking replay: the first drawing keeps it under the depth test,
        // the second takes it without.
        PixelCase{"SharedEdge", [] { stripAsLines(true); }, {{{32, 32}, "0 line 0: 1 2"}}},
        PixelCase{"SharedEdgeNoDepthTest", [] { stripAsLines(false); }, {{{32, 32}, "0 line 1: 2 1"}}}),
    [](const ::testing::TestParamInfo<PixelCase> &info) { return std::string(info.param.name); });

// The program's own frame, a fan over a strip with their dots and
// outlines: every pixel named as the frame painted it.
TEST(PickProgramTest, TheProgramsFrameIsPaintedPieceForPiece) {
    startProgram();
    drawFanOverStrip();
    drawFrame();
    const Picture frame = painted(replayed());
    const Picture marked = painted(markingReplayed());
    ASSERT_EQ(marked.size(), frame.size());
    int differing = 0;
    for (const auto &[pixel, paint] : frame) {
        const auto at = marked.find(pixel);
        differing += at == marked.end() || at->second.quad != paint.quad ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << "of " << frame.size() << " pixels";
    // The fan's first vertex, its dot, is in the frame's first block.
    EXPECT_EQ(named(marked, {250, 112}), "0 point 0: 0");
}

// A frame of more pieces than the table holds is marked a table at a
// time: the pieces past the run in the colour of none, and the next run
// marking them.
TEST(PickRunsTest, MarksALargeFrameATableAtATime) {
    startWindow();
    recordFrame([] {});
    constexpr int kPoints = kMarkedPieces + 100;
    std::vector<GlCall> calls;
    calls.push_back(GlCall{GlFunction::kBegin, GL_POINTS, 0, {}});
    for (int i = 0; i < kPoints; ++i) {
        calls.push_back(GlCall{GlFunction::kVertex3d, 0, 0, {(i % 64) / 32.0 - 0.99, 0.0, 0.0}});
    }
    calls.push_back(GlCall{GlFunction::kEnd, 0, 0, {}});
    const auto marked = [&calls](int firstPiece) {
        const std::size_t before = recordedCalls().size();
        startMarkingReplay(recordedFrame().start, firstPiece);
        replayCalls(calls.data(), static_cast<int>(calls.size()));
        finishReplay();
        return quadsOf(since(before));
    };
    std::vector<Quad> quads = marked(0);
    ASSERT_EQ(quads.size(), static_cast<std::size_t>(kPoints));
    EXPECT_EQ(markOf(colourOf(quads[kMarkedPieces - 1].corner[0]))->element, kMarkedPieces - 1);
    const std::uint32_t past = colourOf(quads[kMarkedPieces].corner[0]);
    EXPECT_EQ(past, kUnmarkedPiece);
    EXPECT_EQ(markOf(past), nullptr);
    EXPECT_EQ(nextMarkedRun(colourOf(quads[5].corner[0])), -1) << "a piece of this run";
    ASSERT_EQ(nextMarkedRun(past), kMarkedPieces);
    quads = marked(kMarkedPieces);
    EXPECT_EQ(colourOf(quads[0].corner[0]), kUnmarkedPiece) << "a piece before the run";
    const PieceMark *mark = markOf(colourOf(quads[kMarkedPieces + 99].corner[0]));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(markText(*mark),
              "point " + std::to_string(kMarkedPieces + 99) + ": " + std::to_string(kMarkedPieces + 99));
    EXPECT_EQ(markOf(colourOf(quads[kMarkedPieces + 99].corner[0]) + 1), nullptr)
        << "a colour past the last piece";
    EXPECT_EQ(nextMarkedRun(kUnmarkedPiece), -1) << "no piece past this run";
}

} // namespace
