// Puts the whole program back to its start-up state between tests: an
// empty store, the first row of each table selected, a 512 x 512 view, no
// rotation and no tick armed, an empty call log.
#pragma once

#include <gtest/gtest.h>

void resetProgram();

// A user's actions, through the program's own handlers.
void press(int x, int y);
void pressEnter();
// Finishes count primitives of three vertices each.
void addTriangles(int count);

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProgram(); }
};
