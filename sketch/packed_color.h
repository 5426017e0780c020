// The colour a vertex carries: 0x00RRGGBB in 32 bits, the top byte ignored.
// The option table of colours stores these; the scene drawing unpacks them
// into the 0..1 components OpenGL takes.
#pragma once

#include <cstdint>

using PackedColor = std::uint32_t;

struct RgbColor {
    double red;
    double green;
    double blue;
};

constexpr double channelOf(PackedColor color, int shift) {
    return static_cast<double>((color >> shift) & 0xFFU) / 255.0;
}

constexpr RgbColor unpackColor(PackedColor color) {
    return RgbColor{channelOf(color, 16), channelOf(color, 8), channelOf(color, 0)};
}
