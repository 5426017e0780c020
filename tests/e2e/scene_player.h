// Plays a scene's statements in the running program through the suite's
// helpers (presses and keys through XTest, the menu driver, the window
// resize, the picture checks) in whichever setting the run is in, and
// leaves the scene's pictures for the comparison with the browser when the
// run writes them.
#pragma once

#include "tests/e2e/scene_file.h"

#include <gtest/gtest.h>

// Fails at the first statement that does not go through or whose check
// does not hold, naming its file, line and statement and what was seen.
::testing::AssertionResult playScene(const Scene &scene);
