// Choosing an entry of the Windows build's pop-up menus under Wine, where
// GLUT draws the pop-ups itself. menu_driver's chooseMenuEntry hands over
// to this in the windows setting.
#pragma once

#include <gtest/gtest.h>

// Chooses a main menu entry, or an entry of its submenu (subEntry is
// kNoSubmenu for none), and waits until no pop-up shows any more.
::testing::AssertionResult chooseWindowsMenuEntry(int mainEntry, int subEntry);
