// Choosing entries of the program's right-button pop-up menu the way a user
// does: open it, move onto an entry, wait until it shows highlighted, click.
// The menus are freeglut's override-redirect windows named "freeglut menu".
#pragma once

#include <gtest/gtest.h>

// Entries of the main menu, top to bottom.
constexpr int kPrimitivesEntry = 0;
constexpr int kColorsEntry = 1;
constexpr int kClearEntry = 2;
constexpr int kRotateEntry = 3;
// Entries of the two submenus.
constexpr int kTrianglesEntry = 0;
constexpr int kStripEntry = 1;
constexpr int kFanEntry = 2;
constexpr int kRedEntry = 0;
constexpr int kGreenEntry = 1;
constexpr int kBlueEntry = 2;

constexpr int kNoSubmenu = -1;

// Chooses a main menu entry, or an entry of its submenu, with one click,
// and waits until every menu is closed again. What the choice does is for
// the caller to wait for.
::testing::AssertionResult chooseMenuEntry(int mainEntry, int subEntry = kNoSubmenu);
// Opens the main menu with a right click at the window pixel (openX,
// openY), then closes it with a left click at (clickX, clickY), which must
// fall outside it: nothing is chosen. Waits until every menu is closed.
::testing::AssertionResult cancelMenu(int openX, int openY, int clickX, int clickY);
