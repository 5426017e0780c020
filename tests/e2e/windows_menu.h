// Choosing an entry of the Windows build's pop-up menus under Wine, where
// GLUT draws the pop-ups itself. menu_driver's chooseMenuEntry and
// cancelMenu use these in the windows setting.
#pragma once

#include <gtest/gtest.h>

// A main menu entry, or an entry of its submenu (subEntry is kNoSubmenu
// for none), chosen with one click; waits until no pop-up shows any more.
::testing::AssertionResult chooseWindowsMenuEntry(int mainEntry, int subEntry);
// Opens the menu at (openX, openY) and closes it with a click at (clickX,
// clickY), outside it, waiting until it no longer shows.
::testing::AssertionResult cancelWindowsMenu(int openX, int openY, int clickX, int clickY);
