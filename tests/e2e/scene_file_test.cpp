// The scene reader on good and malformed headers and lines, the points of a
// grid, the menu labels taken from the program's option tables, what a
// drawing may hold, the marker found in pictures of a known turn, the PPM
// bytes, and every scene file of tests/scenes/ read without error. No
// display is needed.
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
// Messages are expected to start with this path and a line number, as in
// "tests/scenes/example.scene:4: ", and the scene's name "example" comes from it. The text itself
// is read from a string stream.
constexpr const char *kFile = "tests/scenes/example.scene";

// Takes the text with its header line included, for the cases where the header itself is under
// test or the text is a complete drawing.
bool parseWhole(const std::string &text, Scene &scene, std::string &error) {
    std::istringstream stream(text);
    return parseScene(kFile, stream, scene, error);
}

// The text after the header line: its first line is the scene's line 2.
bool parse(const std::string &text, Scene &scene, std::string &error) {
    return parseWhole(std::string(kSceneHeader) + "\n" + text, scene, error);
}

// One row of the header table. The name becomes part of the gtest case name, so it must be unique
// in its table and hold only letters, digits and underscores.
struct Header {
    const char *name;
    const char *text;
    const char *complaint; // part of the message; nullptr when the text reads
};

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const Header &row, std::ostream *out) { *out << row.name; }

class HeaderTest : public ::testing::TestWithParam<Header> {};

// A good header lets the statement on line 2 through; a bad one fails the
// scene at line 1, whatever follows it.
TEST_P(HeaderTest, IsLineOneExactly) {
    const Header &row = GetParam();
    Scene scene;
    std::string error;
    const bool read = parseWhole(row.text, scene, error);
    // A null complaint marks a row that must read. It has to return before the checks below,
    // because find() on a null pointer is undefined.
    if (row.complaint == nullptr) {
        // The asserts stop the test here on failure, so statements[0] below is not touched when
        // nothing was read.
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(scene.statements.size(), 1U);
        EXPECT_EQ(scene.statements[0].line, 2);
        return;
    }
    EXPECT_FALSE(read);
    // rfind with position 0 can match only at the start of the string, so this is a "starts with"
    // test. A message that names the file and line further on would not pass.
    EXPECT_EQ(error.rfind(std::string(kFile) + ":1: ", 0), 0U) << error;
    EXPECT_NE(error.find(row.complaint), std::string::npos) << error;
}

constexpr const char *kNotAScene =
    "not a Trianglade scene: a scene starts with the line \"trianglade-scene 1\"";
// Stops just before the version number, so a row can check that a text was refused for its version
// without fixing the rest of the sentence.
constexpr const char *kNewer = "made by a newer Trianglade: it is in version ";

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTest,
    ::testing::Values(Header{"Good", "trianglade-scene 1\npress 1 2\n", nullptr},
                      Header{"GoodWithCarriageReturns", "trianglade-scene 1\r\npress 1 2\r\n", nullptr},
                      Header{"GoodWithoutFinalNewline", "trianglade-scene 1\npress 1 2", nullptr},
                      Header{"Missing", "press 1 2\n", kNotAScene}, Header{"Empty", "", kNotAScene},
                      Header{"AfterABlankLine", "\ntrianglade-scene 1\npress 1 2\n", kNotAScene},
                      Header{"AfterAComment", "# a scene\ntrianglade-scene 1\npress 1 2\n", kNotAScene},
                      Header{"NoVersion", "trianglade-scene\npress 1 2\n", kNotAScene},
                      Header{"VersionZero", "trianglade-scene 0\npress 1 2\n", kNotAScene},
                      Header{"VersionNotANumber", "trianglade-scene 1a\npress 1 2\n", kNotAScene},
                      Header{"VersionNegative", "trianglade-scene -2\npress 1 2\n", kNotAScene},
                      Header{"TwoSpaces", "trianglade-scene  1\npress 1 2\n", kNotAScene},
                      Header{"TrailingSpace", "trianglade-scene 1 \npress 1 2\n", kNotAScene},
                      Header{"OtherWord", "triangle-scene 1\npress 1 2\n", kNotAScene},
                      Header{"Version2", "trianglade-scene 2\npress 1 2\n",
                             "made by a newer Trianglade: it is in version 2 of the scene format, and this "
                             "one reads version 1"},
                      Header{"Version2BeforeUnknownStatements", "trianglade-scene 2\nspin 3\n", kNewer},
                      Header{"VersionHuge", "trianglade-scene 123456789012345678901234567890\n",
                             "version 123456789012345678901234567890 of"}),
    [](const ::testing::TestParamInfo<Header> &info) { return std::string(info.param.name); });

// One statement line that must read, with the kind and the exact list of numbers it must give. An
// empty list means that the statement carries no numbers.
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
    EXPECT_EQ(statement.line, 4);
    EXPECT_EQ(scene.name, "example");
}

// Some rows stand for edge cases. The third number of PressGrid is negative, which a grid step may
// be although a pixel may not. KeypadEnter has blanks on both sides, which must be dropped.
// OneTick is the smallest count allowed. OnlyDotsNone gives no points at all, which is valid and
// asks for a picture without dots.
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
        GoodLine{"Ticks", "ticks 7", StatementKind::kTicks, {7}},
        GoodLine{"OneTick", "ticks 1", StatementKind::kTicks, {1}},
        GoodLine{"OnlyDotsNone", "expect-only-dots", StatementKind::kExpectOnlyDots, {}},
        GoodLine{"OnlyDots", "expect-only-dots 1 2 3 4", StatementKind::kExpectOnlyDots, {1, 2, 3, 4}},
        GoodLine{"OnlyDotsGrid",
                 "expect-only-dots-grid 5 6 7 8 1 1",
                 StatementKind::kExpectOnlyDotsGrid,
                 {5, 6, 7, 8, 1, 1}},
        GoodLine{"Unchanged", "expect-unchanged", StatementKind::kExpectUnchanged, {}}),
    [](const ::testing::TestParamInfo<GoodLine> &info) { return std::string(info.param.name); });

// One statement line that must be refused. The complaint is a fragment of the message, so the
// wording around it may change without breaking the row.
struct BadLine {
    const char *name;
    const char *line;
    const char *complaint; // part of the message
};

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const BadLine &row, std::ostream *out) { *out << row.name; }

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

// The bad line comes fourth, after the header, a good statement and a
// comment.
TEST_P(BadLineTest, FailsNamingFileAndLine) {
    const BadLine &row = GetParam();
    Scene scene;
    std::string error;
    EXPECT_FALSE(parse(std::string("press 1 2\n# fine so far\n") + row.line + "\nenter\n", scene, error));
    EXPECT_EQ(error.rfind(std::string(kFile) + ":4: ", 0), 0U) << error;
    EXPECT_NE(error.find(row.complaint), std::string::npos) << error;
}

// The rows go from unknown words and wrong counts to values out of range and names that do not
// resolve. Return is a real keysym name, yet "key Return" is refused because Enter has statements
// of its own. "ticks 0" and "ticks -3" parse as numbers and fail the range check, whereas
// 99999999999 does not fit a 32-bit int and is reported as not being a whole number.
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
                      BadLine{"UnknownSpecial", "special a", "takes one special key"},
                      BadLine{"NoTicks", "ticks 0", "ticks: a number of ticks must be at least 1, not 0"},
                      BadLine{"NegativeTicks", "ticks -3", "a number of ticks must be at least 1, not -3"},
                      BadLine{"TicksWithoutNumber", "ticks", "ticks: takes 1 number (N), not 0"},
                      BadLine{"TicksTwoNumbers", "ticks 2 3", "ticks: takes 1 number (N), not 2"},
                      BadLine{"TicksNotANumber", "ticks many", "\"many\" is not a whole number"},
                      BadLine{"TicksFraction", "ticks 1.5", "\"1.5\" is not a whole number"},
                      BadLine{"TicksTooMany", "ticks 99999999999", "\"99999999999\" is not a whole number"}),
    [](const ::testing::TestParamInfo<BadLine> &info) { return std::string(info.param.name); });

// Builds each path from the label in the option table and expects the row's index back, so a new
// option is covered without editing this test. Two rows with the same label in one table would
// fail, as one text cannot resolve to two indices.
TEST(SceneFileTest, MenuPathsResolveThroughTheOptionTables) {
    for (int row = 0; row < kPrimitiveOptionCount; ++row) {
        Scene scene;
        std::string error;
        // Two blanks follow the ">" here and none surround it in the Colors loop below, so the
        // blanks around the separator must not matter.
        ASSERT_TRUE(parse(std::string("menu Primitives >  ") + primitiveOptions[row].label, scene, error))
            << error;
        EXPECT_EQ(scene.statements[0].menu.mainEntry, kPrimitivesEntry);
        EXPECT_EQ(scene.statements[0].menu.subEntry, row) << primitiveOptions[row].label;
    }
    for (int row = 0; row < kColorOptionCount; ++row) {
        Scene scene;
        std::string error;
        ASSERT_TRUE(parse(std::string("menu-keys Colors>") + colorOptions[row].label, scene, error)) << error;
        // The keyboard form resolves its path in the same way and differs only in the kind of
        // statement it gives.
        EXPECT_EQ(scene.statements[0].kind, StatementKind::kMenuKeys);
        EXPECT_EQ(scene.statements[0].menu.mainEntry, kColorsEntry);
        EXPECT_EQ(scene.statements[0].menu.subEntry, row) << colorOptions[row].label;
    }
    Scene scene;
    std::string error;
    // Clear and Rotate act directly from the main menu, so their paths have no ">" part, and
    // Clear's sub entry must be kNoSubmenu instead of a row index.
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
    // The XK_ macros are plain int constants, while a keysym is an unsigned long. The casts keep
    // both sides of the comparison the same type.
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
    // Six lines after the header give three statements: the joined check, the enter and the second
    // check.
    ASSERT_EQ(scene.statements.size(), 3U);
    const Statement &check = scene.statements[0];
    EXPECT_EQ(check.kind, StatementKind::kExpect);
    ASSERT_EQ(check.pixels.size(), 3U);
    EXPECT_EQ(check.pixels[0].color, 0xFF0000U);
    // "expect-dot 10 20" becomes a check that pixel (9, 19) is black. A dot covers the pixels from
    // its half size before the press point up to one before its half size past it, so (9, 19) lies
    // inside the dot pressed at (10, 20).
    EXPECT_EQ(check.pixels[1].x, 9);
    EXPECT_EQ(check.pixels[1].y, 19);
    EXPECT_EQ(check.pixels[1].color, 0x000000U);
    // The scene writes this colour as #00FF7f, so hex digits of either case must give the same
    // value.
    EXPECT_EQ(check.pixels[2].color, 0x00FF7FU);
    // A check made of several lines is placed by its first and last line, one of a single line by
    // that line alone, as the ":7" below shows.
    EXPECT_EQ(placeOf(scene, check), std::string(kFile) + ":2-5");
    EXPECT_EQ(scene.statements[2].pixels.size(), 1U);
    EXPECT_EQ(placeOf(scene, scene.statements[2]), std::string(kFile) + ":7");
}

// Ticks hold the rotation timer, which watch-turn needs running in real
// time: whichever of the two comes second fails the scene at its line.
TEST(SceneFileTest, TicksAndWatchTurnDoNotMix) {
    Scene scene;
    std::string error;
    EXPECT_FALSE(parse("press 406 256\nmenu Rotate\nticks 3\nmenu Rotate\nwatch-turn 500\n", scene, error));
    EXPECT_EQ(error, std::string(kFile) +
                         ":6: watch-turn: the scene gives ticks (line 4), which hold the timer, so it cannot "
                         "watch the turn");
    EXPECT_FALSE(parse("menu Rotate\nwatch-turn 500\nmenu Rotate\nticks 1\n", scene, error));
    EXPECT_EQ(error, std::string(kFile) +
                         ":5: ticks: the scene watches the turn in real time (watch-turn on line 3), so it "
                         "cannot give ticks");
    // The Scene object is the one used for the two failed reads, the first of which contained
    // "ticks 3". A tick left over from them would make givesTicks true, so a read must start from
    // an empty scene.
    ASSERT_TRUE(parse("menu Rotate\nwatch-turn 500\nmenu Rotate\nwait-still\n", scene, error)) << error;
    EXPECT_FALSE(givesTicks(scene));
}

// The drawing of the format's definition: the page's five steps only.
constexpr const char *kDrawing = "trianglade-scene 1\n"
                                 "resize 374 600\n"
                                 "press 100 120\n"
                                 "press 200 80\n"
                                 "menu Colors > Blue\n"
                                 "press 150 300\n"
                                 "enter\n"
                                 "menu Rotate\n"
                                 "ticks 17\n"
                                 "menu Rotate\n"
                                 "ticks 1\n";

TEST(DrawingTest, ReadsTheFiveStepsInOrder) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(parseWhole(kDrawing, scene, error)) << error;
    // Reading and checking are separate steps: parsing accepts the full scene language, and
    // checkDrawing then narrows it to what a drawing may hold.
    EXPECT_TRUE(checkDrawing(scene, error)) << error;
    EXPECT_TRUE(givesTicks(scene));
    const std::vector<StatementKind> expected = {
        StatementKind::kResize, StatementKind::kPress, StatementKind::kPress, StatementKind::kMenu,
        StatementKind::kPress,  StatementKind::kEnter, StatementKind::kMenu,  StatementKind::kTicks,
        StatementKind::kMenu,   StatementKind::kTicks};
    // The loop indexes both lists with one counter, so it must not run when their sizes differ.
    ASSERT_EQ(scene.statements.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(scene.statements[i].kind, expected[i]) << "statement " << i;
    }
    // Statement 7 is the first ticks line, after one resize, three presses, an enter and two menu
    // choices.
    EXPECT_EQ(scene.statements[7].numbers, std::vector<int>{17});
    EXPECT_EQ(scene.statements[9].line, 11);
}

// Every statement but the five steps is a scene's, not a drawing's; the
// message names the first one and its line.
TEST(DrawingTest, RefusesEveryOtherStatement) {
    // The rows are valid scene statements with valid arguments, so a refusal can come only from
    // the drawing rule and not from the parser.
    const char *const others[] = {"expect 1 2 red",
                                  "expect-dot 406 256",
                                  "expect-only-dots",
                                  "expect-only-dots-grid 5 6 7 8 1 1",
                                  "expect-unchanged",
                                  "menu-keys Rotate",
                                  "menu-cancel 60 60 450 450",
                                  "keypad-enter",
                                  "key a",
                                  "special F1",
                                  "motion 1 2",
                                  "drag 1 2 3 4",
                                  "press-grid 1 1 2 2 2 2",
                                  "dot-grid 1 1 2 2 2 2",
                                  "watch-turn 500",
                                  "wait-still",
                                  "remember"};
    for (const char *other : others) {
        Scene scene;
        std::string error;
        ASSERT_TRUE(parse(std::string("press 1 2\n") + other + "\nenter\n", scene, error)) << error;
        EXPECT_FALSE(checkDrawing(scene, error)) << other;
        EXPECT_EQ(error, std::string(kFile) + ":3: " + other +
                             ": a drawing holds only resize, press, enter, menu and ticks");
    }
}

TEST(SceneFileTest, GridsGoRowByRow) {
    // The six numbers are the first point, the steps across and down, then the columns and rows.
    // Here x is 10, 15, 20 and y goes from 20 to 17, since the step down is -3. The column changes
    // fastest, giving 3 * 2 = 6 points.
    const std::vector<ScenePoint> points = gridPoints({10, 20, 5, -3, 3, 2});
    const std::vector<std::pair<int, int>> expected = {{10, 20}, {15, 20}, {20, 20},
                                                       {10, 17}, {15, 17}, {20, 17}};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, expected[i].first) << "point " << i;
        EXPECT_EQ(points[i].y, expected[i].second) << "point " << i;
    }
}

// The pictures are square, with their centre at (256, 256), the point the marker turns about.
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
    // Picture rows grow downwards, so the sine is subtracted to make positive degrees turn
    // counter-clockwise. On a radius of 150, 0 degrees gives (406, 256), 10 degrees (404, 230) and
    // 90 degrees (256, 106). Rounding to whole pixels moves the dot slightly off the circle, which
    // the search must tolerate.
    drawDot(picture, static_cast<int>(std::lround(256 + 150 * std::cos(angle))),
            static_cast<int>(std::lround(256 - 150 * std::sin(angle))));
    return picture;
}

TEST(RotationMarkerTest, FindsTheStepOfTheTurn) {
    // One step is 10 degrees, so a turn has 36. The chosen steps take in the four axis directions,
    // the first step past zero and step 35, the last before the turn closes.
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
    // This dot is 146 pixels from the centre and the marker 150, so both are near the circle and
    // the search cannot tell which one to follow.
    drawDot(twoDots, 256, 110);
    EXPECT_FALSE(locateMarker(twoDots).valid) << "a second dot near the circle";
    EXPECT_FALSE(locateMarker(whitePicture()).valid) << "no marker";
    // Five degrees lies midway between steps 0 and 1. It must be refused and not rounded to
    // either.
    EXPECT_FALSE(locateMarker(markerPicture(5.0)).valid) << "half a step";
}

TEST(ScenePicturesTest, PpmHoldsAHeaderThenRgbBytesRowByRow) {
    Picture picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    // The high bytes are written as character escapes because the int 0xFF would be a narrowing
    // error in a braced list where char is signed.
    const char rgb[] = {'\xFF', 0, 0, 0, '\xFF', 0, 0, 0, '\xFF', 0x12, 0x34, 0x56};
    // The length is passed explicitly because the data contains zero bytes. Built as a C string,
    // it would end after the first byte.
    EXPECT_EQ(encodePpm(picture), "P6\n2 2\n255\n" + std::string(rgb, sizeof rgb));
    Picture read;
    std::string error;
    ASSERT_TRUE(decodePpm(encodePpm(picture), read, error)) << error;
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.pixels, picture.pixels);
}

TEST(ScenePicturesTest, PpmIsReadWithCommentsAndRefusedWhenItIsNoneOrCutShort) {
    const std::string pixels = std::string("\x01\x02\x03\xFA\xFB\xFC", 6);
    Picture read;
    std::string error;
    // Covers a comment after the magic on the same line, a comment on a line of its own, and a tab
    // between width and height. Exactly one byte separates 255 from the pixels, so the six bytes
    // make two pixels.
    ASSERT_TRUE(decodePpm("P6 # a comment\n2\t1 \n# another\n255\n" + pixels, read, error)) << error;
    EXPECT_EQ(read.pixels, (std::vector<std::uint32_t>{0x010203, 0xFAFBFC}));
    struct Bad {
        const char *what;
        std::string bytes;
    };
    // Each row breaks one thing. Without a width, "1" is taken as the width, 255 as the height and
    // the pixel bytes as the depth, which is then not "255". The short row has 5 pixel bytes and
    // the long one 7, where 2 x 1 pixels need exactly 6.
    const Bad bad[] = {
        {"a text PPM", "P3\n2 1\n255\n1 2 3 4 5 6\n"}, {"16 bits a channel", "P6\n2 1\n65535\n" + pixels},
        {"no width", "P6\n 1\n255\n" + pixels},        {"cut short", "P6\n2 1\n255\n" + pixels.substr(0, 5)},
        {"too long", "P6\n2 1\n255\n" + pixels + "x"}, {"nothing", ""},
    };
    for (const Bad &each : bad) {
        EXPECT_FALSE(decodePpm(each.bytes, read, error)) << each.what;
    }
}

// The cast matters because isalnum is undefined for negative values, which a plain char can have
// for bytes above 127. A leading digit is accepted, since the name only follows others in a gtest
// case name; an empty name or a hyphen is not.
bool isIdentifier(const std::string &name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

// Each file is a test case named by the file, so its name must be one gtest
// takes; and every one reads without error.
TEST(SceneFilesTest, EverySceneReads) {
    const std::vector<std::string> files = sceneFilesIn(kScenesFolder);
    // Without this check a wrong or empty folder would let the loop run zero times and the test
    // pass.
    ASSERT_FALSE(files.empty()) << "no scene files in " << kScenesFolder;
    for (const std::string &file : files) {
        Scene scene;
        std::string error;
        // These are expectations and not asserts, so one broken scene does not hide problems in
        // the files after it.
        EXPECT_TRUE(readSceneFile(file, scene, error)) << error;
        EXPECT_FALSE(scene.statements.empty()) << file << " holds no statement";
        EXPECT_TRUE(isIdentifier(scene.name)) << file << ": a scene's name holds only letters, digits and _";
    }
}

} // namespace
