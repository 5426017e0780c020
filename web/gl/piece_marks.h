// The marks of a marking replay (frame_replay.h): while one runs, every
// piece the pipeline draws (a point's square, a line's quad, a filled
// triangle) is drawn in a flat colour of its own, and this table says
// which glBegin, which of OpenGL's points, lines or polygons in it and
// which of its vertices each colour stands for. The pipeline marks the
// pieces; the page reads one pixel's colour back and looks it up here
// (record.js), to name what painted that pixel.
#pragma once

#include "web/gl/primitive_assembly.h"
#include "web/gl/window_vertex.h"

#include <GL/gl.h>

#include <cstdint>

enum class PieceKind : std::int32_t { kPoint, kLine, kArea };

struct PieceMark {
    std::int32_t block;   // its glBegin, counted from 0 at the replay's start
    std::int32_t element; // OpenGL's number of its point, line or polygon
    PieceKind kind;
    // Within the block, from 0 as given after glBegin, in the order drawn:
    // one for a point, two for a line, three for a filled triangle.
    std::int32_t vertices[3];
};

// The fullest drawing has some 50,000 pieces: one replay marks them all.
// A larger frame is marked a table at a time.
constexpr int kMarkedPieces = 65536;
// The colour of a piece outside the table's run of pieces. The clears of
// a marking replay give black, which is no piece's.
constexpr std::uint32_t kUnmarkedPiece = 0xFFFFFF;

// Empties the table; the pieces from firstPiece on (counted from 0) are
// marked, the table's size of them.
void startMarks(int firstPiece);
// The colour of the next piece drawn, 0xRRGGBB in the channels of Rgba,
// and its mark kept when it is one the table holds.
Rgba markPiece(const PieceMark &mark);
// How many pieces were drawn since the marks started.
int markedPieceCount();
// A shape of a marking replay, its corners' colours carrying their
// vertices' numbers within their glBegin (from 0), as the pieces the
// pipeline draws of it in order: each a copy of the shape in its mark's
// colour, to be drawn as the shape is. A point, a line and a filled
// triangle are one piece; a triangle drawn as lines or points (face is
// the polygon mode of the face it shows), one for each of its edges or
// corners that it draws. Returns how many.
int markedPieces(const Shape &shape, GLenum beginMode, GLenum face, int block, Shape *pieces);
// After a replay marked from the first piece on and a colour read back
// from it: the first piece of the next table's run when the colour is
// kUnmarkedPiece and pieces were drawn past this run, else -1. The pixel's
// piece is then in a later run, the runs being marked in order from 0.
int nextMarkedRun(std::uint32_t colour);
// The mark of a colour read back (0xRRGGBB); null for black, for the
// colour of the pieces outside the table and for any colour no piece got.
const PieceMark *markOf(std::uint32_t colour);
