// The redraw on the real OpenGL: opens the program's window with its own
// start-up steps, resizes it, fills the store through the handlers and times
// redraws to completion (onDisplay, then glFinish), whole and pass by pass.
// Prints one "name=value" line per figure for scripts/bench.sh.
#include "app/startup.h"
#include "bench/store_fill.h"
#include "sketch/editing.h"
#include "sketch/primitive_store.h"
#include "view/scene.h"
#include "view/view_state.h"

#include <GL/freeglut_ext.h>
#include <GL/glut.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxSamples = 64;
constexpr int kMinSamples = 5;
constexpr int kWarmUpFrames = 2;
constexpr double kBudgetSeconds = 2.0; // per figure, so a slow renderer still ends soon
constexpr int kSettleTries = 2000;
constexpr int kSides[] = {512, 1024};

using Clock = std::chrono::steady_clock;

struct Spread {
    double median;
    double low;  // 10th percentile
    double high; // 90th percentile
    int samples;
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times work() until kMaxSamples samples or the budget is spent (but at
// least kMinSamples), after kWarmUpFrames untimed runs.
template <typename Work> Spread measure(Work work) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        work();
    }
    double samples[kMaxSamples];
    int count = 0;
    const Clock::time_point start = Clock::now();
    while (count < kMaxSamples &&
           (count < kMinSamples || millisecondsSince(start) < kBudgetSeconds * 1000.0)) {
        samples[count++] = work();
    }
    std::sort(samples, samples + count);
    const auto at = [&](double share) { return samples[std::lround(share * (count - 1))]; };
    return Spread{at(0.5), at(0.1), at(0.9), count};
}

double timedFrame() {
    glFinish();
    const Clock::time_point start = Clock::now();
    onDisplay();
    glFinish();
    return millisecondsSince(start);
}

// One pass over every live primitive, newest first as onDisplay goes, on a
// freshly cleared window; the clear is not timed.
template <void (*pass)(const Primitive &)> double timedPass() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    const Clock::time_point start = Clock::now();
    for (int i = primitiveCount - 1; i >= 0; --i) {
        pass(primitives[i]);
    }
    glFinish();
    return millisecondsSince(start);
}

// True once GLUT has reported the new size through the program's reshape
// handler. onReshape is then called once more directly, so the view is set
// whatever order the events came in.
bool resizeWindow(int side) {
    glutReshapeWindow(side, side);
    for (int i = 0; i < kSettleTries && (windowWidth != side || windowHeight != side); ++i) {
        glutMainLoopEvent();
    }
    const bool reached = glutGet(GLUT_WINDOW_WIDTH) == side && glutGet(GLUT_WINDOW_HEIGHT) == side;
    onReshape(side, side);
    glutMainLoopEvent();
    return reached;
}

// Window pixels covered by all the filled triangles together, counting
// overlaps as often as they overlap: what the fill pass must rasterise.
double filledPixels() {
    const double pixelsPerUnit = std::min(windowWidth, windowHeight) / 2.0;
    double area = 0.0;
    for (int i = 0; i < primitiveCount; ++i) {
        const Primitive &primitive = primitives[i];
        for (int v = 0; primitive.mode == GL_TRIANGLES && v + 2 < primitive.vertexCount; v += 3) {
            const Vertex &a = primitive.vertices[v];
            const Vertex &b = primitive.vertices[v + 1];
            const Vertex &c = primitive.vertices[v + 2];
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
        }
    }
    return area * pixelsPerUnit * pixelsPerUnit;
}

void print(const char *prefix, const char *figure, const Spread &spread) {
    std::printf("%s.%s.median_ms=%.3f\n", prefix, figure, spread.median);
    std::printf("%s.%s.p10_ms=%.3f\n", prefix, figure, spread.low);
    std::printf("%s.%s.p90_ms=%.3f\n", prefix, figure, spread.high);
    std::printf("%s.%s.samples=%d\n", prefix, figure, spread.samples);
}

void measureCase(int side, TriangleLayout layout) {
    char prefix[64];
    (void)std::snprintf(prefix, sizeof prefix, "frame.%d.%s", side,
                        layout == TriangleLayout::Small ? "small" : "large");
    clearSketch();
    print(prefix, "clear_swap", measure(timedFrame));
    fillStore(kMaxPrimitives, kMaxVertices, layout);
    glutMainLoopEvent();
    const Spread frame = measure(timedFrame);
    print(prefix, "frame", frame);
    std::printf("%s.fps=%.1f\n", prefix, 1000.0 / frame.median);
    print(prefix, "dots", measure(timedPass<drawDots>));
    print(prefix, "outline", measure(timedPass<drawOutline>));
    const Spread fill = measure(timedPass<drawFill>);
    print(prefix, "fill", fill);
    const double covered = filledPixels();
    std::printf("%s.fill_layers=%.1f\n", prefix, covered / (static_cast<double>(windowWidth) * windowHeight));
    std::printf("%s.fill_mpixels_per_s=%.0f\n", prefix, covered / 1e6 / (fill.median / 1000.0));
    (void)std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    startUp(&argc, argv);
    glutMainLoopEvent();
    std::printf("renderer=%s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("gl_version=%s\n", reinterpret_cast<const char *>(glGetString(GL_VERSION)));
    const char *threads = std::getenv("LP_NUM_THREADS");
    std::printf("lp_num_threads=%s\n", threads != nullptr ? threads : "unset");
    for (const int side : kSides) {
        if (!resizeWindow(side)) {
            (void)std::fprintf(stderr, "the window did not reach %dx%d (it is %dx%d)\n", side, side,
                               glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
            return 1;
        }
        measureCase(side, TriangleLayout::Small);
        measureCase(side, TriangleLayout::Large);
    }
    return 0;
}
