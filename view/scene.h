// Drawing the store: onDisplay is the GLUT display handler, and the only
// place the program draws. The three passes it makes over each primitive
// are declared too, so each can be measured on its own.
#pragma once

struct Primitive;

void onDisplay();

// Black dots at z = 0, one per vertex.
void drawDots(const Primitive &primitive);
// Black edges of every triangle at z = 0; finished primitives only.
void drawOutline(const Primitive &primitive);
// The triangles filled with the vertices' colours at z = -1.
void drawFill(const Primitive &primitive);
