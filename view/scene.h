// Drawing the store: onDisplay is the GLUT display handler, and the only
// place that draws.
#pragma once

void onDisplay();
