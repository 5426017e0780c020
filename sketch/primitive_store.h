// The drawing itself: up to kMaxPrimitives primitives of up to kMaxVertices
// vertices each, all in static storage. Editing (sketch/editing.cpp) writes
// it; the scene drawing (view/scene.cpp) reads it.
//
// Slots 0 .. primitiveCount - 1 hold finished primitives; while editing is
// true, slot primitiveCount holds the one in progress. Every other slot has
// a vertexCount of 0, which is what lets starting a primitive set only its
// mode.
#pragma once

#include "sketch/packed_color.h"

#include <GL/glut.h>

constexpr int kMaxPrimitives = 100;
constexpr int kMaxVertices = 100;

struct Vertex {
    double x;
    double y;
    PackedColor color;
};

struct Primitive {
    GLenum mode;
    int vertexCount;
    Vertex vertices[kMaxVertices];
};

extern Primitive primitives[kMaxPrimitives];
extern int primitiveCount;
extern bool editing;
