// Storage of the drawing; zero at program start, like all static data.
#include "sketch/primitive_store.h"

Primitive primitives[kMaxPrimitives];
int primitiveCount = 0;
bool editing = false;
