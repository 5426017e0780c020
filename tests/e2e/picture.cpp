// Reading a window with XGetImage and checking its pixels. Failures name
// every pixel that is off, with the colour expected and the colour seen.
#include "tests/e2e/picture.h"

#include "tests/e2e/x_session.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>

namespace {

// Caps the lines onlyDots lists, not the pixels it counts: a wholly wrong 512x512 picture would
// otherwise add 262144 lines to the failure.
constexpr int kMaxReported = 12;

// Counts the zero bits below the lowest set bit of a channel mask, so 0xFF0000 gives 16. A zero
// mask gives 0; without that test the loop would never end.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1U) == 0) {
        mask >>= 1U;
        ++shift;
    }
    return shift;
}

// Drops anything above 24 bits and pads to six digits, so blue prints as #0000FF and not as #FF.
std::string hexColor(std::uint32_t color) {
    std::ostringstream text;
    text << '#' << std::hex << std::uppercase << std::setfill('0') << std::setw(6) << (color & 0xFFFFFFU);
    return text.str();
}

std::string describe(int x, int y, std::uint32_t expected, std::uint32_t seen) {
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): expected " + hexColor(expected) +
           ", saw " + hexColor(seen) + "\n";
}

// The upper bounds are exclusive, which makes the square 10 pixels wide: a press at x = 100 covers
// columns 95 to 104.
bool insideDot(const Dot &dot, int x, int y) {
    return x >= dot.x - kDotHalf && x < dot.x + kDotHalf && y >= dot.y - kDotHalf && y < dot.y + kDotHalf;
}

} // namespace

bool capture(Window window, Picture &picture) {
    Display *display = xDisplay();
    XWindowAttributes attributes{};
    // The order matters: window 0 is turned away before any X call, and XGetImage on a window that
    // is not viewable raises an X protocol error instead of just returning null.
    if (window == 0 || XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return false;
    }
    XImage *image = XGetImage(display, window, 0, 0, static_cast<unsigned int>(attributes.width),
                              static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    // The masks say where this image keeps each channel. Values are shifted but not scaled, so the
    // packed 0xRRGGBB relies on channels eight bits wide.
    const int redShift = shiftOf(image->red_mask);
    const int greenShift = shiftOf(image->green_mask);
    const int blueShift = shiftOf(image->blue_mask);
    picture.width = image->width;
    picture.height = image->height;
    // Rows follow one another without padding, the layout Picture::at indexes. Widening before the
    // multiplication keeps it out of int arithmetic.
    picture.pixels.resize(static_cast<std::size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const auto red = static_cast<std::uint32_t>((pixel & image->red_mask) >> redShift);
            const auto green = static_cast<std::uint32_t>((pixel & image->green_mask) >> greenShift);
            const auto blue = static_cast<std::uint32_t>((pixel & image->blue_mask) >> blueShift);
            picture.pixels[static_cast<std::size_t>(y) * image->width + x] = red << 16U | green << 8U | blue;
        }
    }
    // The image belongs to the caller of XGetImage; this frees both the structure and its pixel
    // data, so every return after a successful read has to come past here.
    XDestroyImage(image);
    return true;
}

// Each channel is held to the tolerance separately: 0xFC0303 passes for red with differences of 3,
// while 0xFB0000 fails with 4.
bool colorNear(std::uint32_t seen, std::uint32_t expected) {
    for (unsigned int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((seen >> shift) & 0xFFU);
        const int b = static_cast<int>((expected >> shift) & 0xFFU);
        if (std::abs(a - b) > kColorTolerance) {
            return false;
        }
    }
    return true;
}

Probe dotProbe(int x, int y) { return Probe{x - 1, y - 1, kBlack}; }

::testing::AssertionResult matches(const Picture &picture, const std::vector<Probe> &probes) {
    std::string failures;
    for (const Probe &probe : probes) {
        // Picture::at does no bounds check, so this test must come first. A probe outside the
        // window counts as a failure, and the loop goes on to collect the others.
        if (probe.x < 0 || probe.y < 0 || probe.x >= picture.width || probe.y >= picture.height) {
            failures += "pixel (" + std::to_string(probe.x) + ", " + std::to_string(probe.y) +
                        ") is outside the " + std::to_string(picture.width) + "x" +
                        std::to_string(picture.height) + " window\n";
        } else if (!colorNear(picture.at(probe.x, probe.y), probe.color)) {
            failures += describe(probe.x, probe.y, probe.color, picture.at(probe.x, probe.y));
        }
    }
    if (failures.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << failures;
}

namespace {

// Captures the window until check accepts the picture, the program ends or
// the time is up; returns the last verdict.
template <typename Check>::testing::AssertionResult waitForPicture(const Check &check) {
    ::testing::AssertionResult last = ::testing::AssertionFailure() << "the window could not be read";
    // The result of the poll is not needed: last already holds the verdict. A program that has
    // ended returns true merely to stop the polling, with last left as a failure.
    pollUntil(
        [&] {
            Picture picture;
            if (!programRunning()) {
                last = ::testing::AssertionFailure() << "the program is no longer running";
                return true;
            }
            // When a capture fails, last keeps the verdict of the picture before it, so a timeout
            // reports the latest mismatch seen.
            if (capture(programWindow(), picture)) {
                last = check(picture);
            }
            return static_cast<bool>(last);
        },
        kEffectTimeoutMs);
    return last;
}

} // namespace

::testing::AssertionResult waitForProbes(const std::vector<Probe> &probes) {
    return waitForPicture([&](const Picture &picture) { return matches(picture, probes); });
}

void addDotProbes(std::vector<Probe> &probes, const std::vector<Dot> &dots) {
    for (const Dot &dot : dots) {
        probes.push_back(dotProbe(dot.x, dot.y));
    }
}

::testing::AssertionResult onlyDots(const Picture &picture, const std::vector<Dot> &dots) {
    std::string failures;
    int wrongCount = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            bool inDot = false;
            for (const Dot &dot : dots) {
                inDot = inDot || insideDot(dot, x, y);
            }
            // Overlapping dots are no special case, and an empty list expects white everywhere.
            const std::uint32_t expected = inDot ? kBlack : kWhite;
            if (!colorNear(picture.at(x, y), expected)) {
                if (++wrongCount <= kMaxReported) {
                    failures += describe(x, y, expected, picture.at(x, y));
                }
            }
        }
    }
    // A picture without pixels never enters the loops and has no wrong ones; the second condition
    // keeps it from passing as a match.
    if (wrongCount == 0 && !picture.pixels.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << wrongCount << " pixels differ from " << dots.size() << " black dots on white, among them:\n"
           << failures;
}

::testing::AssertionResult waitForOnlyDots(const std::vector<Dot> &dots) {
    return waitForPicture([&](const Picture &picture) { return onlyDots(picture, dots); });
}
