// The scene reader on good and malformed lines, the points of a grid, the
// menu labels taken from the program's option tables, the marker found in
// pictures of a known turn, the PPM bytes, and every scene file of
// tests/scenes/ read without error. No display is needed.
#include "tests/e2e/rotation_marker.h"
#include "tests/e2e/scene_file.h"
#include "tests/e2e/scene_pictures.h"

#include "sketch/options.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char *kScenesFolder = TRIANGLADE_SCENES_DIR;
constexpr const char *kFile = "tests/scenes/example.scene";

bool parse(const std::string &text, Scene &scene, std::string &error) {
    std::istringstream stream(text);
    return parseScene(kFile, stream, scene, error);
}

struct GoodLine {
    const char *name;
    const char *line;
    StatementKind kind;
    std::vector<int> numbers;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const GoodLine &row, std::ostream *out) { *out << row.name; }

class GoodLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLineTest, ReadsItsKindAndNumbers) {
    const GoodLine &row = GetParam();
    Scene scene;
    std::string error;
    ASSERT_TRUE(parse(std::string("# a comment\n\n") + row.line + "\n", scene, error)) << error;
    ASSERT_EQ(scene.statements.size(), 1U);
    const Statement &statement = scene.statements[0];
    EXPECT_EQ(statement.kind, row.kind);
    EXPECT_EQ(statement.numbers, row.numbers);
    EXPECT_EQ(statement.line, 3);
    EXPECT_EQ(scene.name, "example");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GoodLineTest,
    ::testing::Values(
        GoodLine{"Press", "press 120 200", StatementKind::kPress, {120, 200}},
        GoodLine{
            "PressGrid", "press-grid 10 20 -5 30 4 2", StatementKind::kPressGrid, {10, 20, -5, 30, 4, 2}},
        GoodLine{"DotGrid", "dot-grid 26 26 50 50 10 10", StatementKind::kDotGrid, {26, 26, 50, 50, 10, 10}},
        GoodLine{"Enter", "enter", StatementKind::kEnter, {}},
        GoodLine{"KeypadEnter", "  keypad-enter  ", StatementKind::kKeypadEnter, {}},
        GoodLine{"Motion", "motion 0 511", StatementKind::kMotion, {0, 511}},
        GoodLine{"Drag", "drag 1 2 3 4", StatementKind::kDrag, {1, 2, 3, 4}},
        GoodLine{"MenuCancel", "menu-cancel 60 60 450 450", StatementKind::kMenuCancel, {60, 60, 450, 450}},
        GoodLine{"Resize", "resize 1024 512", StatementKind::kResize, {1024, 512}},
        GoodLine{"WatchTurn", "watch-turn 1000", StatementKind::kWatchTurn, {1000}},
        GoodLine{"WaitStill", "wait-still", StatementKind::kWaitStill, {}},
        GoodLine{"Remember", "remember", StatementKind::kRemember, {}},
        GoodLine{"OnlyDotsNone", "expect-only-dots", StatementKind::kExpectOnlyDots, {}},
        GoodLine{"OnlyDots", "expect-only-dots 1 2 3 4", StatementKind::kExpectOnlyDots, {1, 2, 3, 4}},
        GoodLine{"OnlyDotsGrid",
                 "expect-only-dots-grid 5 6 7 8 1 1",
                 StatementKind::kExpectOnlyDotsGrid,
                 {5, 6, 7, 8, 1, 1}},
        GoodLine{"Unchanged", "expect-unchanged", StatementKind::kExpectUnchanged, {}}),
    [](const ::testing::TestParamInfo<GoodLine> &info) { return std::string(info.param.name); });

struct BadLine {
    const char *name;
    const char *line;
    const char *complaint; // part of the message
};

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const BadLine &row, std::ostream *out) { *out << row.name; }

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

// The bad line comes third, after a good statement and a comment.
TEST_P(BadLineTest, FailsNamingFileAndLine) {
    const BadLine &row = GetParam();
    Scene scene;
    std::string error;
    EXPECT_FALSE(parse(std::string("press 1 2\n# fine so far\n") + row.line + "\nenter\n", scene, error));
    EXPECT_EQ(error.rfind(std::string(kFile) + ":3: ", 0), 0U) << error;
    EXPECT_NE(error.find(row.complaint), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    ::testing::Values(BadLine{"UnknownStatement", "click 1 2", "no such statement"},
                      BadLine{"TooFewNumbers", "press 120", "takes 2 numbers"},
                      BadLine{"TooManyNumbers", "press 1 2 3", "takes 2 numbers"},
                      BadLine{"NotANumber", "press 12x 5", "\"12x\" is not a whole number"},
                      BadLine{"NegativePixel", "press -1 5", "a pixel must be at least 0"},
                      BadLine{"EmptyGrid", "dot-grid 1 1 5 5 0 3", "columns and rows must be at least 1"},
                      BadLine{"OddDots", "expect-only-dots 1 2 3", "pairs of numbers"},
                      BadLine{"ZeroSize", "resize 0 512", "a size must be at least 1"},
                      BadLine{"WordAfterEnter", "enter now", "takes nothing after it"},
                      BadLine{"UnknownColor", "expect 1 2 purple", "\"purple\" is not a colour"},
                      BadLine{"ShortHexColor", "expect 1 2 #FFF", "is not a colour"},
                      BadLine{"UnknownMainEntry", "menu Colours > Blue", "no entry \"Colours\""},
                      BadLine{"UnknownSubEntry", "menu Colors > Purple", "Colors has no entry \"Purple\""},
                      BadLine{"SubmenuOnly", "menu Primitives", "Primitives is a submenu"},
                      BadLine{"CommandWithSubmenu", "menu-keys Clear > Red", "Clear has no submenu"},
                      BadLine{"UnknownKey", "key NoSuchKey", "not an X keysym name"},
                      BadLine{"EnterAsKey", "key Return", "written enter or keypad-enter"},
                      BadLine{"SpecialAsKey", "key F1", "is a special key"},
                      BadLine{"UnknownSpecial", "special a", "takes one special key"}),
    [](const ::testing::TestParamInfo<BadLine> &info) { return std::string(info.param.name); });

TEST(SceneFileTest, MenuPathsResolveThroughTheOptionTables) {
    for (int row = 0; row < kPrimitiveOptionCount; ++row) {
        Scene scene;
        std::string error;
        ASSERT_TRUE(parse(std::string("menu Primitives >  ") + primitiveOptions[row].label, scene, error))
            << error;
        EXPECT_EQ(scene.statements[0].menu.mainEntry, kPrimitivesEntry);
        EXPECT_EQ(scene.statements[0].menu.subEntry, row) << primitiveOptions[row].label;
    }
    for (int row = 0; row < kColorOptionCount; ++row) {
        Scene scene;
        std::string error;
        ASSERT_TRUE(parse(std::string("menu-keys Colors>") + colorOptions[row].label, scene, error)) << error;
        EXPECT_EQ(scene.statements[0].kind, StatementKind::kMenuKeys);
        EXPECT_EQ(scene.statements[0].menu.mainEntry, kColorsEntry);
        EXPECT_EQ(scene.statements[0].menu.subEntry, row) << colorOptions[row].label;
    }
    Scene scene;
    std::string error;
    ASSERT_TRUE(parse("menu Clear\nmenu Rotate\n", scene, error)) << error;
    EXPECT_EQ(scene.statements[0].menu.mainEntry, kClearEntry);
    EXPECT_EQ(scene.statements[0].menu.subEntry, kNoSubmenu);
    EXPECT_EQ(scene.statements[1].menu.mainEntry, kRotateEntry);
}

TEST(SceneFileTest, KeysAreReadAsKeysyms) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(parse("key a\nkey Escape\nspecial F12\nspecial Page_Down\n", scene, error)) << error;
    ASSERT_EQ(scene.statements.size(), 4U);
    EXPECT_EQ(scene.statements[0].keysym, static_cast<unsigned long>(XK_a));
    EXPECT_EQ(scene.statements[1].keysym, static_cast<unsigned long>(XK_Escape));
    EXPECT_EQ(scene.statements[2].keysym, static_cast<unsigned long>(XK_F12));
    EXPECT_EQ(scene.statements[3].keysym, static_cast<unsigned long>(XK_Page_Down));
}

// Consecutive expect and expect-dot lines are one check of one picture; a
// comment between them does not split it, any other statement does.
TEST(SceneFileTest, ConsecutiveExpectLinesFormOneCheck) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(parse("expect 1 2 red\nexpect-dot 10 20\n# still the same check\nexpect 3 4 #00FF7f\n"
                      "enter\nexpect 5 6 white\n",
                      scene, error))
        << error;
    ASSERT_EQ(scene.statements.size(), 3U);
    const Statement &check = scene.statements[0];
    EXPECT_EQ(check.kind, StatementKind::kExpect);
    ASSERT_EQ(check.pixels.size(), 3U);
    EXPECT_EQ(check.pixels[0].color, 0xFF0000U);
    EXPECT_EQ(check.pixels[1].x, 9);
    EXPECT_EQ(check.pixels[1].y, 19);
    EXPECT_EQ(check.pixels[1].color, 0x000000U);
    EXPECT_EQ(check.pixels[2].color, 0x00FF7FU);
    EXPECT_EQ(placeOf(scene, check), std::string(kFile) + ":1-4");
    EXPECT_EQ(scene.statements[2].pixels.size(), 1U);
    EXPECT_EQ(placeOf(scene, scene.statements[2]), std::string(kFile) + ":6");
}

TEST(SceneFileTest, GridsGoRowByRow) {
    const std::vector<ScenePoint> points = gridPoints({10, 20, 5, -3, 3, 2});
    const std::vector<std::pair<int, int>> expected = {{10, 20}, {15, 20}, {20, 20},
                                                       {10, 17}, {15, 17}, {20, 17}};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, expected[i].first) << "point " << i;
        EXPECT_EQ(points[i].y, expected[i].second) << "point " << i;
    }
}

constexpr int kSide = 512;

Picture whitePicture() {
    Picture picture;
    picture.width = kSide;
    picture.height = kSide;
    picture.pixels.assign(static_cast<std::size_t>(kSide) * kSide, kWhite);
    return picture;
}

// The dot of a press at (x, y).
void drawDot(Picture &picture, int x, int y) {
    for (int row = y - kDotHalf; row < y + kDotHalf; ++row) {
        for (int column = x - kDotHalf; column < x + kDotHalf; ++column) {
            picture.pixels[static_cast<std::size_t>(row) * kSide + column] = kBlack;
        }
    }
}

// The marker's dot turned by degrees about the centre of a white picture.
Picture markerPicture(double degrees) {
    Picture picture = whitePicture();
    const double angle = degrees * M_PI / 180.0;
    drawDot(picture, static_cast<int>(std::lround(256 + 150 * std::cos(angle))),
            static_cast<int>(std::lround(256 - 150 * std::sin(angle))));
    return picture;
}

TEST(RotationMarkerTest, FindsTheStepOfTheTurn) {
    for (const int step : {0, 1, 9, 18, 27, 35}) {
        const MarkerSample sample = locateMarker(markerPicture(step * 10.0));
        EXPECT_TRUE(sample.valid) << "step " << step << ": " << sample.problem;
        EXPECT_EQ(sample.step, step);
    }
    Picture withCentre = markerPicture(90.0);
    drawDot(withCentre, 256, 256);
    EXPECT_TRUE(locateMarker(withCentre).valid)
        << "a dot at the centre, far from the circle, is not looked at";
}

TEST(RotationMarkerTest, RejectsAPictureWithoutOneMarkerAtAWholeStep) {
    Picture twoDots = markerPicture(0.0);
    drawDot(twoDots, 256, 110);
    EXPECT_FALSE(locateMarker(twoDots).valid) << "a second dot near the circle";
    EXPECT_FALSE(locateMarker(whitePicture()).valid) << "no marker";
    EXPECT_FALSE(locateMarker(markerPicture(5.0)).valid) << "half a step";
}

TEST(ScenePicturesTest, PpmHoldsAHeaderThenRgbBytesRowByRow) {
    Picture picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    const char rgb[] = {'\xFF', 0, 0, 0, '\xFF', 0, 0, 0, '\xFF', 0x12, 0x34, 0x56};
    EXPECT_EQ(encodePpm(picture), "P6\n2 2\n255\n" + std::string(rgb, sizeof rgb));
}

bool isIdentifier(const std::string &name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

// Each file is a test case named by the file, so its name must be one gtest
// takes; and every one reads without error.
TEST(SceneFilesTest, EverySceneReads) {
    const std::vector<std::string> files = sceneFilesIn(kScenesFolder);
    ASSERT_FALSE(files.empty()) << "no scene files in " << kScenesFolder;
    for (const std::string &file : files) {
        Scene scene;
        std::string error;
        EXPECT_TRUE(readSceneFile(file, scene, error)) << error;
        EXPECT_FALSE(scene.statements.empty()) << file << " holds no statement";
        EXPECT_TRUE(isIdentifier(scene.name)) << file << ": a scene's name holds only letters, digits and _";
    }
}

} // namespace
