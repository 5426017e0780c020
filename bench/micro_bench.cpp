// Microbenchmarks of the program's own code: every OpenGL and GLUT call goes
// to the do-nothing stand-in (null_gl.cpp), so what is timed is the work of
// the handlers and of the drawing loops. Every operator new in this program
// is counted; the redraw benchmarks report how many happen per redraw and
// main fails when a redraw allocates at all.
#include "bench/store_fill.h"
#include "sketch/editing.h"
#include "sketch/primitive_store.h"
#include "tests/support/allocation_counter.h"
#include "view/scene.h"
#include "view/view_state.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWindowSide = 512;
constexpr int kWideWindowWidth = 2 * kWindowSide;

int liveVertexCount() {
    int count = 0;
    for (int i = 0; i < primitiveCount; ++i) {
        count += primitives[i].vertexCount;
    }
    return count;
}

// Allocations per iteration and time per live vertex, beside the time.
void reportRedraw(benchmark::State &state, long allocations) {
    const int vertices = liveVertexCount();
    state.SetComplexityN(vertices);
    state.counters["vertices"] = vertices;
    state.counters["time_per_vertex"] = benchmark::Counter(
        vertices, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// One redraw of primitives finished primitives of 100 vertices each.
void benchDisplay(benchmark::State &state) {
    onReshape(kWindowSide, kWindowSide);
    fillStore(static_cast<int>(state.range(0)), kMaxVertices, TriangleLayout::Small);
    const long before = allocationCount();
    while (state.KeepRunning()) {
        onDisplay();
    }
    reportRedraw(state, allocationCount() - before);
}
BENCHMARK(benchDisplay)->Arg(1)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Complexity(benchmark::oN);

// Each pass alone over the full store, as onDisplay runs it.
template <void (*pass)(const Primitive &)> void benchPass(benchmark::State &state) {
    onReshape(kWindowSide, kWindowSide);
    fillStore(kMaxPrimitives, kMaxVertices, TriangleLayout::Small);
    const long before = allocationCount();
    while (state.KeepRunning()) {
        for (int i = primitiveCount - 1; i >= 0; --i) {
            pass(primitives[i]);
        }
    }
    reportRedraw(state, allocationCount() - before);
}
BENCHMARK_TEMPLATE(benchPass, drawDots)->Name("benchPass/dots");
BENCHMARK_TEMPLATE(benchPass, drawOutline)->Name("benchPass/outline");
BENCHMARK_TEMPLATE(benchPass, drawFill)->Name("benchPass/fill");

// A press that adds a vertex to the primitive in progress. Only a store
// write puts the count back, so every iteration takes the same path and no
// other handler's cost is mixed in.
void benchPress(benchmark::State &state) {
    onReshape(kWindowSide, kWindowSide);
    fillStore(kMaxPrimitives - 1, kMaxVertices, TriangleLayout::Small);
    for (int v = 0; v < kMaxVertices / 2; ++v) {
        pressAt(v, v);
    }
    Primitive &inProgress = primitives[primitiveCount];
    const int count = inProgress.vertexCount;
    int x = 0;
    while (state.KeepRunning()) {
        pressAt(x, kWindowSide - x);
        inProgress.vertexCount = count;
        x = (x + 7) % kWindowSide;
    }
}
BENCHMARK(benchPress);

// Enter finishing the primitive in progress; the store is put back as it was
// by writing the two values Enter changed.
void benchEnter(benchmark::State &state) {
    onReshape(kWindowSide, kWindowSide);
    fillStore(kMaxPrimitives - 1, kMaxVertices, TriangleLayout::Small);
    pressAt(10, 10);
    pressAt(20, 10);
    pressAt(15, 20);
    const int count = primitiveCount;
    while (state.KeepRunning()) {
        pressEnter();
        primitiveCount = count;
        editing = true;
    }
}
BENCHMARK(benchEnter);

// Clear on a full store. Refilling through presses would cost a thousand
// times more than the clear, so each iteration also writes back the counts
// Clear zeroed: the figure is an upper bound.
void benchClearFull(benchmark::State &state) {
    onReshape(kWindowSide, kWindowSide);
    fillStore(kMaxPrimitives, kMaxVertices, TriangleLayout::Small);
    while (state.KeepRunning()) {
        clearSketch();
        for (Primitive &primitive : primitives) {
            primitive.vertexCount = kMaxVertices;
        }
        primitiveCount = kMaxPrimitives;
    }
}
BENCHMARK(benchClearFull);

// The pointer mapping, for a square and for a wide window.
void benchWindowToWorld(benchmark::State &state) {
    onReshape(static_cast<int>(state.range(0)), kWindowSide);
    int x = 0;
    while (state.KeepRunning()) {
        benchmark::DoNotOptimize(windowToWorld(x, kWindowSide - x));
        x = (x + 7) % kWindowSide;
    }
}
BENCHMARK(benchWindowToWorld)->Arg(kWindowSide)->Arg(kWideWindowWidth);

// Outside the timing: a full-store redraw must not allocate at all.
bool redrawAllocates() {
    onReshape(kWindowSide, kWindowSide);
    fillStore(kMaxPrimitives, kMaxVertices, TriangleLayout::Large);
    const long before = allocationCount();
    onDisplay();
    const long allocations = allocationCount() - before;
    std::printf("heap allocations in one full-store redraw (%d vertices): %ld\n", liveVertexCount(),
                allocations);
    (void)std::fflush(stdout);
    return allocations != 0;
}

} // namespace

int main(int argc, char **argv) {
    if (redrawAllocates()) {
        (void)std::fprintf(stderr, "a redraw allocated\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
