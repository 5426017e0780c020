// Choosing an entry of the Windows build's pop-up menus under Wine, where
// GLUT draws the pop-ups itself. menu_driver's chooseMenuEntry uses these
// in the windows setting, for each of its tries.
#pragma once

#include <gtest/gtest.h>

// One try at a main menu entry, or an entry of its submenu (subEntry is
// kNoSubmenu for none), waiting until no pop-up shows any more.
::testing::AssertionResult tryWindowsMenuEntry(int mainEntry, int subEntry);
// Opens the menu at (openX, openY) and closes it with a click at (clickX,
// clickY), outside it, waiting until it no longer shows.
::testing::AssertionResult cancelWindowsMenu(int openX, int openY, int clickX, int clickY);
// Closes the pop-ups a failed try left showing.
void closeWindowsPopUps();
