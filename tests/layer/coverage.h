// Which pixels a quad of the drawing layer covers when a GPU rasterises
// it: those whose centres lie inside it, and of those exactly on an edge,
// the ones on a left edge or on a bottom edge (the rule the desktop driver
// follows, and the GPUs beneath WebGL with it). Pixels are counted as
// OpenGL counts them: column x, row y from the bottom of the window.
#pragma once

#include "web/gl/window_vertex.h"

#include <set>
#include <utility>

using Pixel = std::pair<int, int>; // column, row

std::set<Pixel> coveredPixels(const Quad &quad);
// Every pixel of the rectangle of columns x0 .. x1 and rows y0 .. y1.
std::set<Pixel> pixelBlock(int x0, int y0, int x1, int y1);
