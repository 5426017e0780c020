// Every choice here leaves the picture as it is; each only spares the
// GPU's rasteriser work, which on a software renderer is most of a frame.
// - A triangle's quad repeats its last corner, so its second triangle has
//   no area: only its first is indexed.
// - With the depth test on (GL_LESS, depth written), a quad drawn again
//   over itself at the same depth fails at every pixel it covers, however
//   much else was drawn between the two. The edge two neighbouring
//   triangles of a strip or a fan share comes a few quads after its
//   first drawing, the other way round: the same four corners in the
//   opposite order around the quad, split along the other diagonal. Two
//   triangles sharing a diagonal cover every pixel of it once, so both
//   splits cover the same pixels; with one colour and one depth at every
//   corner, they draw the same fragments too.
// - Interpolating a colour across a quad is a share of the rasteriser's
//   work for every pixel it covers, and a quad of one colour needs none:
//   long runs of such quads (dots and outlines always, fills of one
//   colour) are drawn with the colour flat, which gives each pixel the
//   same colour the blend would.
#include "web/gl/batch_draws.h"

#include <algorithm>
#include <cstring>

namespace {

// An edge may be drawn again by one of the next few quads: a triangle's
// edges go back to its first corner first, then round, so a strip's or a
// fan's shared edge comes two to four quads after its first drawing.
constexpr int kQuadsLookedBack = 5;

std::uint32_t colourOf(const WindowVertex &corner) {
    std::uint32_t colour = 0;
    std::memcpy(&colour, &corner.color, sizeof(colour));
    return colour;
}

bool oneColour(const Quad &quad) {
    const std::uint32_t colour = colourOf(quad.corner[0]);
    return colourOf(quad.corner[1]) == colour && colourOf(quad.corner[2]) == colour &&
           colourOf(quad.corner[3]) == colour;
}

bool samePlace(const WindowVertex &a, const WindowVertex &b) { return a.x == b.x && a.y == b.y; }

// Every corner in the colour and at the depth of the corner given.
bool evenAs(const Quad &quad, const WindowVertex &like) {
    return std::all_of(quad.corner, quad.corner + 4, [&like](const WindowVertex &corner) {
        return corner.z == like.z && colourOf(corner) == colourOf(like);
    });
}

// The same places as an earlier quad, in order or the other way round,
// from any of its corners.
bool sameOutline(const Quad &earlier, const Quad &quad) {
    for (int from = 0; from < 4; ++from) {
        if (!samePlace(earlier.corner[from], quad.corner[0])) {
            continue;
        }
        for (int step = 1; step < 4; step += 2) {
            bool same = true;
            for (int k = 1; k < 4 && same; ++k) {
                same = samePlace(earlier.corner[(from + step * k) % 4], quad.corner[k]);
            }
            if (same) {
                return true;
            }
        }
    }
    return false;
}

bool drawnJustBefore(const Quad *quads, int at) {
    const Quad &quad = quads[at];
    const WindowVertex &corner = quad.corner[0];
    if (!evenAs(quad, corner)) {
        return false;
    }
    for (int before = std::max(0, at - kQuadsLookedBack); before < at; ++before) {
        if (sameOutline(quads[before], quad) && evenAs(quads[before], corner)) {
            return true;
        }
    }
    return false;
}

void addRun(BatchDraws &draws, int firstIndex, int endIndex, bool flat) {
    if (endIndex > firstIndex) {
        draws.runs[draws.runCount++] = DrawRun{firstIndex, endIndex - firstIndex, flat};
    }
}

} // namespace

void planBatchDraws(const Quad *quads, int quadCount, bool depthTest, BatchDraws &draws) {
    draws.indexCount = 0;
    draws.runCount = 0;
    int runStart = 0;  // the first index of the blended run being made
    int flatStart = 0; // the first index of the quads of one colour in a row
    int flatQuads = 0; // how many of them
    const auto endFlat = [&](int endIndex) {
        if (flatQuads >= kLeastFlatRun) {
            addRun(draws, runStart, flatStart, false);
            addRun(draws, flatStart, endIndex, true);
            runStart = endIndex;
        }
        flatQuads = 0;
    };
    for (int at = 0; at < quadCount; ++at) {
        if (depthTest && drawnJustBefore(quads, at)) {
            continue;
        }
        const Quad &quad = quads[at];
        if (!oneColour(quad)) {
            endFlat(draws.indexCount);
        } else if (flatQuads++ == 0) {
            flatStart = draws.indexCount;
        }
        const auto first = static_cast<std::uint16_t>(at * 4);
        std::uint16_t *index = &draws.indices[draws.indexCount];
        index[0] = first;
        index[1] = static_cast<std::uint16_t>(first + 1);
        index[2] = static_cast<std::uint16_t>(first + 2);
        draws.indexCount += 3;
        // A triangle repeats its last corner: its second triangle has no area.
        if (!samePlace(quad.corner[2], quad.corner[3])) {
            index[3] = first;
            index[4] = static_cast<std::uint16_t>(first + 2);
            index[5] = static_cast<std::uint16_t>(first + 3);
            draws.indexCount += 3;
        }
    }
    endFlat(draws.indexCount);
    addRun(draws, runStart, draws.indexCount, false);
}
