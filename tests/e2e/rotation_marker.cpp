// Locating the marker and timing its turn. The marker is a square that
// keeps its side whatever the turn; its centre lies on the circle of radius
// 150 about the window's centre, at a whole number of steps. Only pixels
// near that circle count, so that what a closed menu leaves until the next
// redraw, and the rest of the drawing inside the circle, are not taken for
// the marker.
#include "tests/e2e/rotation_marker.h"

#include "tests/e2e/x_session.h"

#include <cmath>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Lengths here are in pixels and angles in degrees. The two tolerances apply to the marker's
// computed centre, not to its single pixels.
constexpr int kRadius = 150;
constexpr double kRadiusTolerance = 2.0;
constexpr double kStepDegrees = 10.0;
constexpr double kAngleTolerance = 1.5;
constexpr int kTickMs = 50;
// Pixels from 138 to 162 away from the window's centre are searched. A marker of 100 pixels is a
// 10x10 square reaching about 7 from its own centre, so it fits at any turn with room to spare.
constexpr int kSearchBand = 12;
constexpr int kMarkerPixels = 100;
// Shorter than a tick, so that successive samples normally differ by one step at most.
// stepsBetween cannot see whole turns, so the gap must stay far below the time of one.
constexpr int kSampleGapMs = 20;
// Well below the nominal 20 steps a second, for a loaded machine.
constexpr int kFewestStepsInWatch = 5;
// Pictures kept for the comparison with the browser skip this long after
// the Rotate, while the closed menu may still show; and the watch gives up
// on a full set of steps this long after it would otherwise have ended.
constexpr int kMenuFadeMs = 200;
// Added to the watch time, and of use only when pictures are kept: without them the loop ends at
// watchMs.
constexpr int kAllStepsTimeoutMs = 15000;
// A turn that stopped holds its step for this long; one that goes on
// steps every 50 ms when the machine keeps up.
constexpr int kStoppedHoldMs = 4 * kTickMs;
// Six ticks long, so a marker that is still turning shows up as a changed picture.
constexpr int kStillGapMs = 300;
constexpr int kStillTimeoutMs = 4000;

int elapsedMs(Clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Steps from one sample to the next, counter-clockwise.
int stepsBetween(int before, int after) { return (after - before + kStepsPerTurn) % kStepsPerTurn; }

// An entry with no pixels stands for a step not yet kept, the state watchTurn gives all entries at
// its start.
std::string missingSteps(const std::vector<Picture> &pictures) {
    std::string missing;
    for (int step = 0; step < kStepsPerTurn; ++step) {
        if (pictures[step].pixels.empty()) {
            missing += (missing.empty() ? "" : " ") + std::to_string(step);
        }
    }
    return missing;
}

} // namespace

// Averages the black pixels found near the circle to get the marker's centre, then turns that into
// an angle and a step. The sample is valid only if the pixel count, the radius and the angle all
// fit; otherwise it carries the reason.
MarkerSample locateMarker(const Picture &picture) {
    const double centreX = picture.width / 2.0;
    const double centreY = picture.height / 2.0;
    double sumX = 0.0;
    double sumY = 0.0;
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Half a pixel is added to measure from pixel centres, matching a window centre that
            // lies between pixels when the size is even.
            const double distance = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
            if (std::abs(distance - kRadius) <= kSearchBand && colorNear(picture.at(x, y), kBlack)) {
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }
    }
    std::ostringstream problem;
    // The count must be exact: a partly covered marker, or other black in the band, would shift
    // the average. It also rules out a division by zero below.
    if (count != kMarkerPixels) {
        problem << count << " black pixels near the marker's circle instead of " << kMarkerPixels;
        return MarkerSample{false, 0, problem.str()};
    }
    const double dx = sumX / count - centreX;
    // Rows grow downwards, so the subtraction is reversed to make up positive and angles
    // counter-clockwise. A marker straight above the centre has dx = 0 and dy = 150, which is 90
    // degrees or step 9.
    const double dy = centreY - sumY / count;
    const double radius = std::hypot(dx, dy);
    double degrees = std::atan2(dy, dx) * 180.0 / M_PI;
    degrees = degrees < 0.0 ? degrees + 360.0 : degrees;
    const double steps = degrees / kStepDegrees;
    const double nearest = std::round(steps);
    // The distance to the nearest step is turned back into degrees: 92 degrees is 9.2 steps, 2
    // degrees off, and is refused.
    if (std::abs(radius - kRadius) > kRadiusTolerance ||
        std::abs(steps - nearest) * kStepDegrees > kAngleTolerance) {
        problem << "marker centre at radius " << radius << ", " << degrees << " degrees";
        return MarkerSample{false, 0, problem.str()};
    }
    // An angle just short of the full circle rounds up to it: 359 degrees gives 36, which the
    // remainder turns into step 0.
    return MarkerSample{true, static_cast<int>(nearest) % kStepsPerTurn, ""};
}

MarkerSample sampleMarker() {
    Picture picture;
    if (!capture(programWindow(), picture)) {
        return MarkerSample{false, 0, "the window could not be read"};
    }
    return locateMarker(picture);
}

bool samePicture(const Picture &a, const Picture &b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

::testing::AssertionResult watchTurn(const TurnStart &start, int watchMs, bool keep,
                                     std::vector<Picture> &pictures) {
    pictures.assign(kStepsPerTurn, Picture{});
    int turned = 0; // steps since the Rotate, across whole turns
    int last = start.step;
    int firstWatched = -1;
    int kept = 0;
    const Clock::time_point watchStart = Clock::now();
    // With keep set, the watch runs past watchMs until each step has a picture.
    while (elapsedMs(watchStart) < watchMs || (keep && kept < kStepsPerTurn)) {
        if (elapsedMs(watchStart) > watchMs + kAllStepsTimeoutMs) {
            return ::testing::AssertionFailure() << "no picture of the steps " << missingSteps(pictures)
                                                 << " within " << watchMs + kAllStepsTimeoutMs << " ms";
        }
        Picture picture;
        const bool captured = capture(programWindow(), picture);
        const MarkerSample sample = captured ? locateMarker(picture) : MarkerSample{false, 0, "no picture"};
        // Read after the capture, so the time is never shorter than the age of the picture and the
        // speed limit below cannot be too strict.
        const int sinceOn = elapsedMs(start.chosenAt);
        if (!sample.valid) {
            return ::testing::AssertionFailure() << sample.problem << " after " << sinceOn << " ms";
        }
        // Adding up the differences carries the count across whole turns. A move back by one step
        // adds 35 instead, which is how the next check catches a clockwise turn.
        turned += stepsBetween(last, sample.step);
        last = sample.step;
        firstWatched = firstWatched < 0 ? turned : firstWatched;
        // One step beyond the elapsed ticks is allowed: after 1020 ms, 21 steps pass and 22 fail.
        if (turned > sinceOn / kTickMs + 1) {
            return ::testing::AssertionFailure()
                   << "turned " << turned * 10 << " degrees in " << sinceOn
                   << " ms: faster than 10 degrees per " << kTickMs << " ms, or clockwise";
        }
        // Only the first picture of a step is stored, so kept equals the number of filled entries
        // and can end the loop.
        if (keep && elapsedMs(watchStart) >= kMenuFadeMs && pictures[sample.step].pixels.empty()) {
            pictures[sample.step] = picture;
            ++kept;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kSampleGapMs));
    }
    // The first sample may already include steps made before the watch began, so movement is
    // judged against it and not against zero.
    if (turned <= firstWatched) {
        return ::testing::AssertionFailure() << "the marker did not move while watched";
    }
    if (turned < kFewestStepsInWatch) {
        return ::testing::AssertionFailure()
               << "only " << turned << " steps in " << elapsedMs(start.chosenAt) << " ms";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult waitForTurnToStart(const MarkerSample &before) {
    if (!before.valid) {
        return ::testing::AssertionFailure() << "no marker before the Rotate: " << before.problem;
    }
    MarkerSample now;
    if (pollUntil(
            [&] {
                now = sampleMarker();
                // An unreadable marker does not end the wait; the last problem is reported only if
                // the time runs out on one.
                return now.valid && now.step != before.step;
            },
            kStateTimeoutMs)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the marker did not leave step " << before.step << " within " << kStateTimeoutMs
           << " ms of the Rotate" << (now.valid ? "" : ": " + now.problem);
}

::testing::AssertionResult waitForTurnToStop() {
    MarkerSample held;
    Clock::time_point heldSince = Clock::now();
    if (pollUntil(
            [&] {
                const MarkerSample now = sampleMarker();
                // A new step or an invalid sample on either side restarts the hold, so the 200 ms
                // must consist of valid samples of the same step.
                if (!now.valid || !held.valid || now.step != held.step) {
                    held = now;
                    heldSince = Clock::now();
                    return false;
                }
                return elapsedMs(heldSince) >= kStoppedHoldMs;
            },
            kStateTimeoutMs)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the marker still moved " << kStateTimeoutMs
                                         << " ms after the Rotate" << (held.valid ? "" : ": " + held.problem);
}

::testing::AssertionResult waitForStillPicture(Picture &still) {
    Picture earlier;
    if (!capture(programWindow(), earlier)) {
        return ::testing::AssertionFailure() << "the window could not be read";
    }
    const bool stood = pollUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(kStillGapMs));
            // On success the caller's picture is the later of two equal ones. Otherwise it becomes
            // the one to compare with next, so slow changes are followed.
            if (capture(programWindow(), still) && samePicture(earlier, still)) {
                return true;
            }
            earlier = still;
            return false;
        },
        kStillTimeoutMs);
    if (!stood) {
        return ::testing::AssertionFailure() << "the picture kept changing for " << kStillTimeoutMs << " ms";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult waitStillAfterRotate(const MarkerSample &afterRotate, Picture &still) {
    if (!afterRotate.valid) {
        return ::testing::AssertionFailure() << "no marker once Rotate was chosen: " << afterRotate.problem;
    }
    ::testing::AssertionResult stood = waitForStillPicture(still);
    if (!stood) {
        return stood << " after Rotate";
    }
    const MarkerSample stopped = locateMarker(still);
    if (!stopped.valid) {
        return ::testing::AssertionFailure() << stopped.problem;
    }
    // One step is tolerated, since a tick may fall between the sample and the stop. Step 35 to 0
    // counts as 1 and passes; a step backwards counts as 35 and fails.
    if (stepsBetween(afterRotate.step, stopped.step) > 1) {
        return ::testing::AssertionFailure()
               << "turned from step " << afterRotate.step << " to " << stopped.step << " after Rotate";
    }
    return ::testing::AssertionSuccess();
}
