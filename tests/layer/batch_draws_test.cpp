// How the renderer draws a batch: each quad's triangles as indices (a
// filled triangle's repeated corner left out), the edges a strip or a fan
// shares between two triangles drawn once under the depth test, covering
// the same pixels, and both times without it; a line in two colours or at
// two depths never taken for another; and the runs of quads in one colour,
// drawn flat, never one too short to be worth its draw.
#include "tests/layer/coverage.h"
#include "tests/layer/recording_renderer.h"
#include "web/gl/batch_draws.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

BatchDraws draws{};

// The program's drawing state in a 512 x 512 window, the depth test on or
// off.
void startDrawing(bool depthTest) {
    startRecording();
    glLineWidth(5.0F);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    }
    glViewport(0, 0, 512, 512);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, 0.0, 10.0);
}

// The one batch drawn, planned as the renderer plans it.
std::vector<Quad> plannedBatch() {
    glFlush();
    const std::vector<RecordedCall> &calls = recordedCalls();
    EXPECT_EQ(calls.size(), 1U);
    const RecordedDraw &batch = calls.back().draw;
    planBatchDraws(batch.quads.data(), static_cast<int>(batch.quads.size()), batch.state.depthTest, draws);
    return batch.quads;
}

// The quads the indices draw, in order.
std::vector<int> drawnQuads() {
    std::vector<int> drawn;
    for (int i = 0; i < draws.indexCount; ++i) {
        const int quad = draws.indices[i] / 4;
        if (drawn.empty() || drawn.back() != quad) {
            drawn.push_back(quad);
        }
    }
    return drawn;
}

std::set<Pixel> pixelsOf(const std::vector<Quad> &quads, const std::vector<int> &which) {
    std::set<Pixel> pixels;
    for (const int quad : which) {
        const std::set<Pixel> covered = coveredPixels(quads[quad]);
        pixels.insert(covered.begin(), covered.end());
    }
    return pixels;
}

struct OutlineCase {
    const char *name;
    GLenum primitive;
    GLenum polygonMode;
    bool depthTest;
    std::size_t quads; // the pipeline makes
    std::size_t drawn; // of them
    int indices;       // of those
};

class OutlineTest : public ::testing::TestWithParam<OutlineCase> {};

// Five vertices, three triangles: nine edges, two of them shared.
TEST_P(OutlineTest, DrawsEachSharedEdgeOnceUnderTheDepthTest) {
    const OutlineCase &row = GetParam();
    startDrawing(row.depthTest);
    glPolygonMode(GL_FRONT_AND_BACK, row.polygonMode);
    glBegin(row.primitive);
    glColor3d(0.0, 0.0, 0.0);
    const double corners[5][2] = {{-0.5, 0.0}, {-0.25, 0.5}, {0.0, 0.0}, {0.25, 0.5}, {0.5, 0.0}};
    for (const auto &corner : corners) {
        glVertex3d(corner[0], corner[1], 0.0);
    }
    glEnd();
    const std::vector<Quad> quads = plannedBatch();
    ASSERT_EQ(quads.size(), row.quads);
    const std::vector<int> drawn = drawnQuads();
    EXPECT_EQ(drawn.size(), row.drawn);
    EXPECT_EQ(draws.indexCount, row.indices);
    std::vector<int> every(quads.size());
    for (std::size_t i = 0; i < every.size(); ++i) {
        every[i] = static_cast<int>(i);
    }
    EXPECT_EQ(pixelsOf(quads, drawn), pixelsOf(quads, every))
        << "the quads drawn cover every pixel of the batch";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutlineTest,
    ::testing::Values(OutlineCase{"StripAsLines", GL_TRIANGLE_STRIP, GL_LINE, true, 9, 7, 42},
                      OutlineCase{"FanAsLines", GL_TRIANGLE_FAN, GL_LINE, true, 9, 7, 42},
                      OutlineCase{"StripAsLinesWithoutTheDepthTest", GL_TRIANGLE_STRIP, GL_LINE, false, 9, 9,
                                  54},
                      // A shared corner is a square drawn again over itself.
                      OutlineCase{"StripAsPoints", GL_TRIANGLE_STRIP, GL_POINT, true, 9, 5, 30},
                      OutlineCase{"FilledStrip", GL_TRIANGLE_STRIP, GL_FILL, true, 3, 3, 9}),
    [](const ::testing::TestParamInfo<OutlineCase> &info) { return std::string(info.param.name); });

struct LineCase {
    const char *name;
    double endColour[3]; // of the line's second end; the first is black
    double backDepth;    // of the line drawn back over it; the first is at 0
    std::size_t drawn;
};

class LineAgainTest : public ::testing::TestWithParam<LineCase> {};

// A line, then the same line from its other end: the second is left out
// only when both are in one colour at one depth.
TEST_P(LineAgainTest, IsLeftOutOnlyInOneColourAtOneDepth) {
    const LineCase &row = GetParam();
    startDrawing(true);
    glBegin(GL_LINES);
    const auto end = [&row](double x, double y, double z, bool second) {
        if (second) {
            glColor3d(row.endColour[0], row.endColour[1], row.endColour[2]);
        } else {
            glColor3d(0.0, 0.0, 0.0);
        }
        glVertex3d(x, y, z);
    };
    end(-0.5, -0.25, 0.0, false);
    end(0.5, 0.25, 0.0, true);
    end(0.5, 0.25, row.backDepth, true);
    end(-0.5, -0.25, row.backDepth, false);
    glEnd();
    const std::vector<Quad> quads = plannedBatch();
    ASSERT_EQ(quads.size(), 2U);
    EXPECT_EQ(drawnQuads().size(), row.drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineAgainTest,
                         ::testing::Values(LineCase{"OneColour", {0.0, 0.0, 0.0}, 0.0, 1},
                                           LineCase{"TwoColours", {0.0, 0.0, 1.0}, 0.0, 2},
                                           LineCase{"AnotherDepth", {0.0, 0.0, 0.0}, -0.5, 2}),
                         [](const ::testing::TestParamInfo<LineCase> &info) {
                             return std::string(info.param.name);
                         });

// A square of 4 x 4 pixels at column 8 x, in one colour or blended from
// black to red.
Quad square(int x, bool blended) {
    const auto corner = [x](float dx, float dy, std::uint8_t red) {
        return WindowVertex{static_cast<float>(8 * x) + dx, dy, 0.0F, Rgba{red, 0, 0, 255}};
    };
    const std::uint8_t far = blended ? 255 : 0;
    return Quad{{corner(0, 0, 0), corner(4, 0, far), corner(4, 4, far), corner(0, 4, 0)}};
}

struct RunCase {
    const char *name;
    std::vector<std::pair<int, bool>> given;    // so many quads, blended or not
    std::vector<std::pair<int, bool>> expected; // runs: so many quads, flat or not
};

class RunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunTest, DrawsLongRunsOfOneColourFlat) {
    std::vector<Quad> quads;
    for (const auto &[count, blended] : GetParam().given) {
        for (int i = 0; i < count; ++i) {
            quads.push_back(square(static_cast<int>(quads.size()), blended));
        }
    }
    planBatchDraws(quads.data(), static_cast<int>(quads.size()), true, draws);
    std::vector<std::pair<int, bool>> runs;
    int next = 0;
    for (int i = 0; i < draws.runCount; ++i) {
        const DrawRun &run = draws.runs[i];
        EXPECT_EQ(run.firstIndex, next) << "the runs follow one another";
        next = run.firstIndex + run.indexCount;
        runs.emplace_back(run.indexCount / 6, run.flat);
    }
    EXPECT_EQ(next, draws.indexCount);
    EXPECT_EQ(runs, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunTest,
    ::testing::Values(
        RunCase{"OneColour", {{200, false}}, {{200, true}}},
        RunCase{"Blended", {{200, true}}, {{200, false}}},
        RunCase{"ABlendBetweenLongRuns",
                {{64, false}, {1, true}, {64, false}},
                {{64, true}, {1, false}, {64, true}}},
        RunCase{"ShortRunsBetweenBlends", {{1, true}, {63, false}, {1, true}, {10, false}}, {{75, false}}},
        RunCase{"ALongRunAfterABlend", {{3, true}, {100, false}}, {{3, false}, {100, true}}}),
    [](const ::testing::TestParamInfo<RunCase> &info) { return std::string(info.param.name); });

} // namespace
