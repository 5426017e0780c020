// The last frame replayed up to one of its calls from the layer's own
// record: to its last call it is the frame the program drew, to the end of
// a draw only what came before, within a draw the shapes its vertices so
// far make; and the program's next frame is as it would have been.
#include "tests/layer/program_frames.h"
#include "tests/layer/recording_renderer.h"
#include "web/gl/fixed_pipeline.h"
#include "web/gl/frame_replay.h"
#include "web/gl/gl_functions.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

bool sameQuads(const std::vector<Quad> &a, const std::vector<Quad> &b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Quad)) == 0);
}

// What the GPU is handed for a replay up to lastCall.
std::vector<RecordedCall> replayed(int lastCall) {
    const std::size_t before = recordedCalls().size();
    replayFrame(recordedFrame(), lastCall);
    return {recordedCalls().begin() + static_cast<long>(before), recordedCalls().end()};
}

std::vector<Quad> quadsOf(const std::vector<RecordedCall> &calls) {
    std::vector<Quad> quads;
    for (const RecordedCall &call : calls) {
        quads.insert(quads.end(), call.draw.quads.begin(), call.draw.quads.end());
    }
    return quads;
}

struct Draw {
    int begin; // its glBegin's call
    int end;   // its glEnd's
};

// The glBegin ... glEnd blocks of the last frame, in order.
std::vector<Draw> frameDraws() {
    std::vector<Draw> draws;
    for (int i = 0; i < recordedFrame().callCount; ++i) {
        if (recordedFrame().calls[i].function == GlFunction::kBegin) {
            draws.push_back(Draw{i, i});
        } else if (recordedFrame().calls[i].function == GlFunction::kEnd && !draws.empty()) {
            draws.back().end = i;
        }
    }
    return draws;
}

// A blue fan of five vertices drawn over a green strip of four, both
// finished, then one frame: what the program handed the GPU for it.
class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        startProgram();
        drawFanOverStrip();
        const std::size_t before = recordedCalls().size();
        drawFrame();
        live = {recordedCalls().begin() + static_cast<long>(before), recordedCalls().end()};
    }

    std::vector<RecordedCall> live;
};

TEST_F(ReplayTest, ToTheLastCallIsTheFrameTheProgramDrew) {
    const std::vector<RecordedCall> again = replayed(recordedFrame().callCount - 1);
    ASSERT_EQ(again.size(), live.size());
    ASSERT_TRUE(again.front().isClear);
    const ClearRequest &clear = again.front().clear;
    const ClearRequest &liveClear = live.front().clear;
    EXPECT_TRUE(clear.color && clear.depth && liveClear.color && liveClear.depth);
    EXPECT_EQ(clear.red, liveClear.red);
    EXPECT_EQ(clear.depthValue, liveClear.depthValue);
    EXPECT_TRUE(sameQuads(quadsOf(again), quadsOf(live)));
}

TEST_F(ReplayTest, ToTheEndOfTheFirstDrawIsTheNewestPrimitivesDots) {
    ASSERT_EQ(frameDraws().size(), 6U) << "each primitive's dots, outline and fill";
    const Draw dots = frameDraws()[0];
    const std::vector<Quad> quads = quadsOf(replayed(dots.end));
    const std::vector<Quad> all = quadsOf(live);
    ASSERT_EQ(quads.size(), 5U) << "the fan's five dots";
    EXPECT_TRUE(sameQuads(quads, std::vector<Quad>(all.begin(), all.begin() + 5)));
}

TEST_F(ReplayTest, ToTheEndOfTheThirdDrawIsTheNewestPrimitiveWhole) {
    const Draw fill = frameDraws()[2];
    // Five dots, three triangles of three edges, three fills.
    const std::vector<Quad> quads = quadsOf(replayed(fill.end));
    const std::vector<Quad> all = quadsOf(live);
    ASSERT_EQ(quads.size(), 5U + 9U + 3U);
    EXPECT_TRUE(sameQuads(quads, std::vector<Quad>(all.begin(), all.begin() + 17)));
}

TEST_F(ReplayTest, WithinADrawShowsTheShapesItsVerticesMakeSoFar) {
    const Draw fill = frameDraws()[2];
    // glBegin, then a colour and a vertex each: up to the third vertex.
    EXPECT_EQ(quadsOf(replayed(fill.begin + 6)).size(), 5U + 9U + 1U) << "the fan's first triangle";
    EXPECT_EQ(quadsOf(replayed(fill.begin + 5)).size(), 5U + 9U);
}

TEST_F(ReplayTest, LeavesTheProgramsStateAndRecordsAsTheyWere) {
    const std::vector<std::string> calls = frameTexts();
    const PipelineState before = pipelineState();
    replayed(frameDraws()[0].begin + 3); // stopped inside a draw
    EXPECT_EQ(frameTexts(), calls);
    const PipelineState after = pipelineState();
    EXPECT_TRUE(std::equal(std::begin(after.projection.element), std::end(after.projection.element),
                           std::begin(before.projection.element)));
    EXPECT_EQ(after.matrixMode, before.matrixMode);
    const std::size_t start = recordedCalls().size();
    drawFrame();
    const std::vector<RecordedCall> next(recordedCalls().begin() + static_cast<long>(start),
                                         recordedCalls().end());
    EXPECT_TRUE(sameQuads(quadsOf(next), quadsOf(live))) << "the next frame is as the last";
}

TEST_F(ReplayTest, DrawsAtTodaysPixelDensity) {
    setDevicePixelRatio(2.0F);
    const std::vector<Quad> quads = quadsOf(replayed(frameDraws()[0].end));
    ASSERT_EQ(quads.size(), 5U);
    EXPECT_FLOAT_EQ(quads[0].corner[2].x - quads[0].corner[0].x, 20.0F)
        << "a 10-pixel dot in 20 device pixels";
    EXPECT_FLOAT_EQ(pipelineState().pixelRatio, 2.0F);
}

TEST(FrameReplayTest, TurnsAsTheFrameDidAndOnlyOnce) {
    startProgram();
    const std::size_t before = recordedCalls().size();
    startFrame();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glRotatef(33.0F, 0.0F, 0.0F, 1.0F);
    glBegin(GL_POINTS);
    glVertex3d(0.5, 0.0, 0.0);
    glEnd();
    glFlush();
    finishFrame();
    const std::vector<RecordedCall> live(recordedCalls().begin() + static_cast<long>(before),
                                         recordedCalls().end());
    const PipelineState turned = pipelineState();
    const std::vector<RecordedCall> again = replayed(recordedFrame().callCount - 1);
    ASSERT_EQ(quadsOf(again).size(), 1U);
    EXPECT_TRUE(sameQuads(quadsOf(again), quadsOf(live)));
    const PipelineState after = pipelineState();
    EXPECT_TRUE(std::equal(std::begin(turned.modelView.element), std::end(turned.modelView.element),
                           std::begin(after.modelView.element)))
        << "the model-view as the frame left it, not turned again";
}

TEST(FrameReplayTest, StartsFromTheStateTheFrameStartedIn) {
    startProgram();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    drawFrame();
    EXPECT_EQ(recordedFrame().start.frontMode, static_cast<GLenum>(GL_LINE));
    EXPECT_EQ(pipelineState().frontMode, static_cast<GLenum>(GL_LINE))
        << "an empty drawing sets no polygon mode";
    press(100, 100);
    drawFrame();
    EXPECT_EQ(recordedFrame().start.frontMode, static_cast<GLenum>(GL_LINE));
    EXPECT_EQ(pipelineState().frontMode, static_cast<GLenum>(GL_FILL)) << "the frame's fill";
    EXPECT_FLOAT_EQ(recordedFrame().start.pointSize, 10.0F);
}

} // namespace
