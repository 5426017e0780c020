// Rotation through the menu's "Rotate": a dot 150 pixels right of the
// centre turns counter-clockwise about the centre in 10 degree steps, at
// most one step per 50 ms; "Rotate" again stops it after at most one more
// step, and the picture then stands still.
#include "tests/e2e/live_program.h"
#include "tests/e2e/menu_driver.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/x_session.h"

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRadius = 150;
constexpr double kRadiusTolerance = 2.0;
constexpr double kStepDegrees = 10.0;
constexpr double kAngleTolerance = 1.5;
constexpr int kStepsPerTurn = 36;
constexpr int kTickMs = 50;
// Only pixels this close to the dot's circle count, so that what a closed
// menu leaves until the next redraw is not taken for the dot.
constexpr int kSearchBand = 12;
constexpr int kDotPixels = 100;
constexpr int kWatchMs = 1000;
constexpr int kSampleGapMs = 20;
// Well below the nominal 20 steps a second, for a loaded machine.
constexpr int kFewestStepsInWatch = 5;
constexpr int kStillGapMs = 300;
constexpr int kStillTimeoutMs = 4000;

struct DotSample {
    bool valid;
    int step; // 0 .. 35: the turn in 10 degree steps
    std::string problem;
};

// The dot is a square that keeps its side whatever the turn; its centre
// lies on the circle, at a whole number of steps.
DotSample locateDot(const Picture &picture) {
    const double centreX = picture.width / 2.0;
    const double centreY = picture.height / 2.0;
    double sumX = 0.0;
    double sumY = 0.0;
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const double distance = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
            if (std::abs(distance - kRadius) <= kSearchBand && colorNear(picture.at(x, y), kBlack)) {
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }
    }
    std::ostringstream problem;
    if (count != kDotPixels) {
        problem << count << " black pixels near the circle instead of " << kDotPixels;
        return DotSample{false, 0, problem.str()};
    }
    const double dx = sumX / count - centreX;
    const double dy = centreY - sumY / count;
    const double radius = std::hypot(dx, dy);
    double degrees = std::atan2(dy, dx) * 180.0 / M_PI;
    degrees = degrees < 0.0 ? degrees + 360.0 : degrees;
    const double steps = degrees / kStepDegrees;
    const double nearest = std::round(steps);
    if (std::abs(radius - kRadius) > kRadiusTolerance ||
        std::abs(steps - nearest) * kStepDegrees > kAngleTolerance) {
        problem << "dot centre at radius " << radius << ", " << degrees << " degrees";
        return DotSample{false, 0, problem.str()};
    }
    return DotSample{true, static_cast<int>(nearest) % kStepsPerTurn, ""};
}

DotSample sampleDot() {
    Picture picture;
    if (!capture(programWindow(), picture)) {
        return DotSample{false, 0, "the window could not be read"};
    }
    return locateDot(picture);
}

int elapsedMs(Clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Steps from one sample to the next, counter-clockwise.
int stepsBetween(int before, int after) { return (after - before + kStepsPerTurn) % kStepsPerTurn; }

bool samePicture(const Picture &a, const Picture &b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

using RotationTest = LiveProgramTest;

TEST_F(RotationTest, RotateTurnsTheDrawingAndRotateAgainStopsIt) {
    const Dot press{256 + kRadius, 256};
    ASSERT_TRUE(pressAt(press.x, press.y));
    ASSERT_TRUE(waitForOnlyDots({press}));
    const DotSample unturned = sampleDot();
    ASSERT_TRUE(unturned.valid) << unturned.problem;
    ASSERT_EQ(unturned.step, 0);

    const Clock::time_point switchedOn = Clock::now();
    ASSERT_TRUE(chooseMenuEntry(kRotateEntry));
    int turned = 0; // steps since the start, across whole turns
    int last = 0;
    int firstWatched = -1;
    const Clock::time_point watchStart = Clock::now();
    while (elapsedMs(watchStart) < kWatchMs) {
        const DotSample sample = sampleDot();
        const int sinceOn = elapsedMs(switchedOn);
        ASSERT_TRUE(sample.valid) << sample.problem << " after " << sinceOn << " ms";
        turned += stepsBetween(last, sample.step);
        last = sample.step;
        firstWatched = firstWatched < 0 ? turned : firstWatched;
        ASSERT_LE(turned, sinceOn / kTickMs + 1)
            << "turned " << turned * 10 << " degrees in " << sinceOn << " ms: faster than 10 degrees per "
            << kTickMs << " ms, or clockwise";
        std::this_thread::sleep_for(std::chrono::milliseconds(kSampleGapMs));
    }
    EXPECT_GT(turned, firstWatched) << "the dot did not move while watched";
    EXPECT_GE(turned, kFewestStepsInWatch)
        << "only " << turned << " steps in " << elapsedMs(switchedOn) << " ms";

    ASSERT_TRUE(chooseMenuEntry(kRotateEntry));
    const DotSample atStop = sampleDot();
    ASSERT_TRUE(atStop.valid) << atStop.problem;
    Picture earlier;
    Picture later;
    ASSERT_TRUE(capture(programWindow(), earlier));
    const bool still = pollUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(kStillGapMs));
            if (!capture(programWindow(), later) || samePicture(earlier, later)) {
                return true;
            }
            earlier = later;
            return false;
        },
        kStillTimeoutMs);
    ASSERT_TRUE(still) << "the picture kept changing for " << kStillTimeoutMs << " ms after Rotate again";
    const DotSample stopped = locateDot(later);
    ASSERT_TRUE(stopped.valid) << stopped.problem;
    EXPECT_LE(stepsBetween(atStop.step, stopped.step), 1)
        << "turned from step " << atStop.step << " to " << stopped.step << " after Rotate again";
}

} // namespace
