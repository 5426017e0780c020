// Pictures of a window read back from the X server, and the pixel probes
// the scenarios check them with: a probe names a pixel and the colour it
// should show, allowing 3/255 per channel.
#pragma once

// gtest goes first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

// Colours as 0xRRGGBB.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr int kColorTolerance = 3;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    [[nodiscard]] std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

struct Probe {
    int x;
    int y;
    std::uint32_t color;
};

// Half the side of a vertex dot: a press at (x, y) blackens columns
// x - 5 .. x + 4 and rows y - 5 .. y + 4.
constexpr int kDotHalf = 5;

// Reads the whole window; false when it cannot be read (not mapped).
bool capture(Window window, Picture &picture);
bool colorNear(std::uint32_t seen, std::uint32_t expected);

// A probe well inside the dot of a press at (x, y).
Probe dotProbe(int x, int y);

::testing::AssertionResult matches(const Picture &picture, const std::vector<Probe> &probes);
// Captures the program's window until every probe matches or the time is up.
::testing::AssertionResult waitForProbes(const std::vector<Probe> &probes);

// The window pixel of a press, which shows a dot around it.
struct Dot {
    int x;
    int y;
};
// Appends a dot probe for each press.
void addDotProbes(std::vector<Probe> &probes, const std::vector<Dot> &dots);
// Exactly the squares of these dots are black and everything else white.
::testing::AssertionResult onlyDots(const Picture &picture, const std::vector<Dot> &dots);
::testing::AssertionResult waitForOnlyDots(const std::vector<Dot> &dots);
