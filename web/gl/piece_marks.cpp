// A piece's colour is its place in the table plus one, so that black (the
// clears' colour in a marking replay) is no piece: 24 bits, which an 8-bit
// framebuffer keeps exactly, and which reads back as it was written.
#include "web/gl/piece_marks.h"

#include <cstring>

namespace {

PieceMark marks[kMarkedPieces];
int firstMarked = 0;
int pieceCount = 0;

static_assert(kMarkedPieces < static_cast<int>(kUnmarkedPiece), "every mark's colour is its own");

int numberOf(const WindowVertex &vertex) {
    int number = 0;
    std::memcpy(&number, &vertex.color, sizeof(number));
    return number;
}

} // namespace

void startMarks(int firstPiece) {
    firstMarked = firstPiece;
    pieceCount = 0;
}

Rgba markPiece(const PieceMark &mark) {
    const int place = pieceCount++ - firstMarked;
    std::uint32_t colour = kUnmarkedPiece;
    if (place >= 0 && place < kMarkedPieces) {
        marks[place] = mark;
        colour = static_cast<std::uint32_t>(place) + 1;
    }
    return Rgba{static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                static_cast<std::uint8_t>(colour), 255};
}

// A triangle drawn as lines or points is a piece for each edge or corner:
// a copy of it with that edge alone, which draws the one line or point.
// Every corner of a piece is in its colour.
int markedPieces(const Shape &shape, GLenum beginMode, GLenum face, int block, Shape *pieces) {
    int corners[3];
    for (int corner = 0; corner < 3; ++corner) {
        corners[corner] = numberOf(shape.vertex[corner]);
    }
    const bool triangle = shape.kind == ShapeKind::kTriangle;
    const bool byEdge = triangle && face != GL_FILL;
    PieceKind kind = PieceKind::kArea;
    if (shape.kind == ShapeKind::kPoint || face == GL_POINT) {
        kind = PieceKind::kPoint;
    } else if (shape.kind == ShapeKind::kLine || face == GL_LINE) {
        kind = PieceKind::kLine;
    }
    int count = 0;
    for (int i = 0; i < (byEdge ? 3 : 1); ++i) {
        const int corner = face == GL_LINE ? kLinesOrder[i] : i;
        const bool drawn = byEdge ? (shape.edges & (1 << corner)) != 0
                                  : shape.kind != ShapeKind::kNone && (!triangle || shape.filled);
        if (!drawn) {
            continue;
        }
        Shape &piece = pieces[count++];
        piece = shape;
        if (byEdge) {
            piece.edges = 1 << corner;
        }
        // The piece's own vertices come first from its corner on.
        const Rgba colour =
            markPiece(PieceMark{block,
                                elementOf(beginMode, corners),
                                kind,
                                {corners[corner], corners[(corner + 1) % 3], corners[(corner + 2) % 3]}});
        for (WindowVertex &vertex : piece.vertex) {
            vertex.color = colour;
        }
    }
    return count;
}

int markedPieceCount() { return pieceCount; }

int nextMarkedRun(std::uint32_t colour) {
    const int next = firstMarked + kMarkedPieces;
    return colour == kUnmarkedPiece && next < pieceCount ? next : -1;
}

const PieceMark *markOf(std::uint32_t colour) {
    const int place = static_cast<int>(colour) - 1;
    if (place < 0 || place >= kMarkedPieces || place >= pieceCount - firstMarked) {
        return nullptr;
    }
    return &marks[place];
}
