// The right-button pop-up menu: "Primitives" and "Colors" submenus built
// from the option tables, and the "Clear" and "Rotate" commands. createMenus
// runs once at start-up, after the handlers are registered.
#pragma once

constexpr int kClearCommand = 0;
constexpr int kRotateCommand = 1;

extern int primitivesMenu;
extern int colorsMenu;
extern int mainMenu;

void createMenus();

void onPrimitivesMenu(int value);
void onColorsMenu(int value);
void onMainMenu(int value);
