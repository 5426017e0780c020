// The window resized through the window system: a dot drawn before keeps
// its place in the drawing, whose shorter side spans the same 512 pixels,
// and each later press lands exactly under the pointer, at the centre and
// near each corner. Each press is a one-vertex primitive finished by Enter.
#include "tests/e2e/live_program.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/x_session.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

struct WindowSize {
    int width;
    int height;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const WindowSize &size, std::ostream *out) { *out << size.width << "x" << size.height; }

// How far from the edges the corner presses are: the whole dot and a
// white pixel around it stay inside the window.
constexpr int kCornerInset = 8;

class ResizeTest : public LiveProgramTest, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(ResizeTest, PressesLandExactlyUnderThePointer) {
    const WindowSize size = GetParam();
    // World (0.5, 0.5): a quarter of the shorter side right of and above
    // the centre, before and after.
    ASSERT_TRUE(pressAt(384, 128));
    ASSERT_TRUE(waitForOnlyDots({{384, 128}}));
    ASSERT_TRUE(pressEnter());
    ASSERT_TRUE(resizeProgramWindow(size.width, size.height));
    const Dot earlier{size.width / 2 + 128, size.height / 2 - 128};
    ASSERT_TRUE(waitForOnlyDots({earlier})) << "the dot drawn before the resize";
    const int right = size.width - kCornerInset;
    const int bottom = size.height - kCornerInset;
    const std::vector<Dot> presses = {
        {size.width / 2, size.height / 2},
        {kCornerInset, kCornerInset},
        {right, kCornerInset},
        {kCornerInset, bottom},
        {right, bottom},
    };
    std::vector<Dot> shown = {earlier};
    for (const Dot &press : presses) {
        ASSERT_TRUE(pressAt(press.x, press.y));
        shown.push_back(press);
        EXPECT_TRUE(waitForOnlyDots(shown)) << "after the press at (" << press.x << ", " << press.y
                                            << ") in a " << size.width << "x" << size.height << " window";
        ASSERT_TRUE(pressEnter());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ResizeTest, ::testing::Values(WindowSize{1024, 512}, WindowSize{512, 1024}, WindowSize{512, 512}),
    [](const ::testing::TestParamInfo<WindowSize> &info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

} // namespace
