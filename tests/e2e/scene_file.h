// The scenes of tests/scenes/ read into plain records: one statement per
// line (tests/scenes/README.md gives the format), each with its line, its
// numbers, its colour, its menu choice or its key. The player in
// scene_player.cpp plays the records; nothing here needs a display.
#pragma once

#include "tests/e2e/menu_driver.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

enum class StatementKind {
    kPress,
    kPressGrid,
    kDotGrid,
    kEnter,
    kKeypadEnter,
    kKey,
    kSpecial,
    kMotion,
    kDrag,
    kMenu,
    kMenuKeys,
    kMenuCancel,
    kResize,
    kWatchTurn,
    kWaitStill,
    kRemember,
    // Ticks of the rotation timer, given by the harness (held_timer.h).
    kTicks,
    // Consecutive expect and expect-dot lines, read as one check.
    kExpect,
    kExpectOnlyDots,
    kExpectOnlyDotsGrid,
    kExpectUnchanged,
};

// A menu entry by its place: the main menu's entry and, for an entry of a
// submenu, its row there (kNoSubmenu for Clear and Rotate).
struct MenuChoice {
    int mainEntry = kNoSubmenu;
    int subEntry = kNoSubmenu;
};

struct PixelCheck {
    int x;
    int y;
    std::uint32_t color; // 0xRRGGBB
};

struct Statement {
    StatementKind kind = StatementKind::kEnter;
    int line = 0;
    int lastLine = 0; // the last line of a check read from several
    std::string text; // the line as written, for messages
    // Coordinates, sizes, a grid (X Y DX DY COLUMNS ROWS), milliseconds or
    // a number of ticks, in the order the line gives them.
    std::vector<int> numbers;
    std::vector<PixelCheck> pixels; // kExpect
    MenuChoice menu;
    unsigned long keysym = 0; // kKey, kSpecial: an X keysym
};

struct Scene {
    std::string name; // the file name without .scene
    std::string file; // the path it was read from
    std::vector<Statement> statements;
};

// A window pixel.
struct ScenePoint {
    int x;
    int y;
};

// The first line of every scene: the format's name and version.
constexpr const char *kSceneHeader = "trianglade-scene 1";

// Reads a scene, its header first; on the first malformed line returns
// false with error naming the file and the line ("FILE:LINE: what is
// wrong").
bool parseScene(const std::string &file, std::istream &text, Scene &scene, std::string &error);
bool readSceneFile(const std::string &path, Scene &scene, std::string &error);
// True when the scene gives ticks: the harness then holds its timer.
bool givesTicks(const Scene &scene);
// A drawing, as the page records one, holds only resize, press, enter,
// menu and ticks; false with error naming the first other statement.
bool checkDrawing(const Scene &scene, std::string &error);

// The points of a grid X Y DX DY COLUMNS ROWS, row by row.
std::vector<ScenePoint> gridPoints(const std::vector<int> &grid);
// The points of expect-only-dots, or of a grid for the -grid form.
std::vector<ScenePoint> dotPoints(const Statement &statement);
// Where a statement is: "FILE:LINE" or "FILE:LINE-LAST".
std::string placeOf(const Scene &scene, const Statement &statement);
// The scene files of a folder, sorted by name.
std::vector<std::string> sceneFilesIn(const std::string &folder);
// The name a scene file gives its scene: the file name without .scene.
std::string sceneNameOf(const std::string &path);
