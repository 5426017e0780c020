// The fixture of every scenario: a private X server (with a window manager
// in the desktop setting) and the program running in it, its window mapped,
// drawn white and given the key focus, all stopped at the end whatever
// happened. Every scenario that started the program ends with it still
// running, unless it closed the window on purpose.
#pragma once

#include "tests/e2e/picture.h"

#include <gtest/gtest.h>

#include <vector>

class LiveProgramTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    bool windowClosed = false;
    // Set before SetUp: the program starts with its rotation timer held by
    // the harness (timer_control.h).
    bool holdTimer = false;

  private:
    bool started = false;
};

// A left click at a window pixel, and the Enter key.
::testing::AssertionResult pressAt(int x, int y);
::testing::AssertionResult pressEnter();
// A left click at each pixel in turn.
::testing::AssertionResult pressAll(const std::vector<Dot> &presses);
