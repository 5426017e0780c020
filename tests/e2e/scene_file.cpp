// Reading scene files: the header line, then each line split into words,
// its first word looked up in the table of statements, and the rest read in
// the form that statement takes. Menu labels come from the program's own
// option tables, so a scene names an entry exactly as the menu shows it.
#include "tests/e2e/scene_file.h"

#include "sketch/options.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Compared with what path::extension() returns, which includes the dot, so the dot belongs in this
// text.
constexpr const char *kSceneExtension = ".scene";
// The header's first word, the one version this reader knows, and how much
// of a strange first line a message quotes.
constexpr const char *kFormatWord = "trianglade-scene ";
// Kept as text because the header's version is compared digit by digit as a string, so a version
// of any length is handled without overflow. Together with kFormatWord it spells the same line as
// kSceneHeader in the header file, and the three have to change together.
constexpr const char *kVersion = "1";
constexpr std::size_t kMostQuoted = 40;

// What follows the first word of a line.
enum class Form {
    kNothing,      // no word at all
    kPoint,        // X Y
    kDot,          // X Y: the pixel up and left of a press, black
    kTwoPoints,    // X0 Y0 X1 Y1
    kSize,         // W H
    kMilliseconds, // MS
    kCount,        // N, at least 1
    kGrid,         // X Y DX DY COLUMNS ROWS
    kPoints,       // X Y X Y ...
    kKeyName,      // a key that is not Enter and not special
    kSpecialKey,   // a key GLUT gives the special-key handler
    kMenuPath,     // labels separated by >
    kPixelColor,   // X Y COLOR
};

// One row of the statement table. The form picks the reader for the rest of the line and the kind
// is what the player sees, so two words can share a kind and still be read differently, as expect
// and expect-dot do.
struct Keyword {
    const char *word;
    StatementKind kind;
    Form form;
};

// Words are matched whole, so press and press-grid cannot be confused and the order of the rows
// does not matter. A new word that takes an existing form needs only a row here; a new form also
// needs a case in readStatement or readNumberForm.
constexpr Keyword kKeywords[] = {
    {"press", StatementKind::kPress, Form::kPoint},
    {"press-grid", StatementKind::kPressGrid, Form::kGrid},
    {"dot-grid", StatementKind::kDotGrid, Form::kGrid},
    {"enter", StatementKind::kEnter, Form::kNothing},
    {"keypad-enter", StatementKind::kKeypadEnter, Form::kNothing},
    {"key", StatementKind::kKey, Form::kKeyName},
    {"special", StatementKind::kSpecial, Form::kSpecialKey},
    {"motion", StatementKind::kMotion, Form::kPoint},
    {"drag", StatementKind::kDrag, Form::kTwoPoints},
    {"menu", StatementKind::kMenu, Form::kMenuPath},
    {"menu-keys", StatementKind::kMenuKeys, Form::kMenuPath},
    {"menu-cancel", StatementKind::kMenuCancel, Form::kTwoPoints},
    {"resize", StatementKind::kResize, Form::kSize},
    {"watch-turn", StatementKind::kWatchTurn, Form::kMilliseconds},
    {"wait-still", StatementKind::kWaitStill, Form::kNothing},
    {"remember", StatementKind::kRemember, Form::kNothing},
    {"ticks", StatementKind::kTicks, Form::kCount},
    {"expect", StatementKind::kExpect, Form::kPixelColor},
    {"expect-dot", StatementKind::kExpect, Form::kDot},
    {"expect-only-dots", StatementKind::kExpectOnlyDots, Form::kPoints},
    {"expect-only-dots-grid", StatementKind::kExpectOnlyDotsGrid, Form::kGrid},
    {"expect-unchanged", StatementKind::kExpectUnchanged, Form::kNothing},
};

// The spelling a scene uses next to the keysym it stands for. readSpecialKey searches by name,
// isSpecial by keysym.
struct NamedKey {
    const char *name;
    unsigned long keysym;
};

// The keys GLUT gives the special-key handler.
constexpr NamedKey kSpecialKeys[] = {
    {"F1", XK_F1},         {"F2", XK_F2},     {"F3", XK_F3},           {"F4", XK_F4},
    {"F5", XK_F5},         {"F6", XK_F6},     {"F7", XK_F7},           {"F8", XK_F8},
    {"F9", XK_F9},         {"F10", XK_F10},   {"F11", XK_F11},         {"F12", XK_F12},
    {"Up", XK_Up},         {"Down", XK_Down}, {"Left", XK_Left},       {"Right", XK_Right},
    {"Home", XK_Home},     {"End", XK_End},   {"Page_Up", XK_Page_Up}, {"Page_Down", XK_Page_Down},
    {"Insert", XK_Insert},
};

struct NamedColor {
    const char *name;
    std::uint32_t color;
};

// Names are matched with their case, so "Red" is not found here and is then refused by the #RRGGBB
// reading as well.
constexpr NamedColor kColors[] = {
    {"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xFF0000}, {"green", 0x00FF00}, {"blue", 0x0000FF},
};

// The main menu top to bottom; a submenu's entries are the rows of its table.
struct MainEntry {
    const char *label;
    // When this is not nullptr it must point at no fewer than optionCount rows, because labelList
    // and readMenuPath index it up to that count.
    const MenuOption *options; // nullptr for a command
    int entry;
    int optionCount;
};

const MainEntry kMainMenu[] = {
    {"Primitives", primitiveOptions, kPrimitivesEntry, kPrimitiveOptionCount},
    {"Colors", colorOptions, kColorsEntry, kColorOptionCount},
    {"Clear", nullptr, kClearEntry, 0},
    {"Rotate", nullptr, kRotateEntry, 0},
};

// Splits on any run of white space and drops it at both ends, so no word is ever empty and a blank
// line gives an empty list. parseScene relies on both when it looks at words[0][0].
std::vector<std::string> wordsOf(const std::string &text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// Puts single spaces between the words from index from on; with from at or past the end the result
// is empty. Run on the output of wordsOf it evens out spacing, so "press   10  20" becomes "press
// 10 20".
std::string joined(const std::vector<std::string> &words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) {
        text += (text.empty() ? "" : " ") + words[i];
    }
    return text;
}

// The whole word has to be consumed: "12px" stops at the p and is refused. A leading minus is
// accepted and a leading plus is not, and a value too large for int is reported by from_chars as
// an error instead of wrapping.
bool readNumber(const std::string &word, int &number) {
    const char *end = word.data() + word.size();
    const auto [stop, problem] = std::from_chars(word.data(), end, number);
    return problem == std::errc() && stop == end;
}

// Reads every word from the second on as a number.
bool readNumbers(const std::vector<std::string> &words, std::vector<int> &numbers, std::string &problem) {
    // Starts at 1 because words[0] is the statement's own word. Callers that build a shorter list,
    // as readPixelColor does, must keep that first word in place.
    for (std::size_t i = 1; i < words.size(); ++i) {
        int number = 0;
        if (!readNumber(words[i], number)) {
            problem = "\"" + words[i] + "\" is not a whole number";
            return false;
        }
        numbers.push_back(number);
    }
    return true;
}

// Must come before any check that relies on a number being present. The && chains in
// readNumberForm keep that order, so a wrong count is reported before a wrong value.
bool expectCount(const std::vector<int> &numbers, std::size_t count, const char *what, std::string &problem) {
    if (numbers.size() == count) {
        return true;
    }
    problem = "takes " + std::to_string(count) + (count == 1 ? " number (" : " numbers (") + what +
              "), not " + std::to_string(numbers.size());
    return false;
}

// Checks the half-open range from .. to, stopping early if there are fewer numbers. For a grid, 0
// .. 2 covers X and Y and 4 .. 6 covers COLUMNS and ROWS.
bool allAtLeast(const std::vector<int> &numbers, std::size_t from, std::size_t to, int least,
                const char *what, std::string &problem) {
    for (std::size_t i = from; i < to && i < numbers.size(); ++i) {
        if (numbers[i] < least) {
            problem = std::string(what) + " must be at least " + std::to_string(least) + ", not " +
                      std::to_string(numbers[i]);
            return false;
        }
    }
    return true;
}

// Reads the words into statement.numbers and then applies the form's count and lower bounds. There
// are no upper bounds here, since the size of the window is not known while reading. On failure
// the numbers read so far stay in the statement, which parseScene then drops.
bool readNumberForm(Form form, const std::vector<std::string> &words, Statement &statement,
                    std::string &problem) {
    std::vector<int> &numbers = statement.numbers;
    if (!readNumbers(words, numbers, problem)) {
        return false;
    }
    switch (form) {
    case Form::kPoint:
    case Form::kDot:
        return expectCount(numbers, 2, "X Y", problem) && allAtLeast(numbers, 0, 2, 0, "a pixel", problem);
    case Form::kTwoPoints:
        return expectCount(numbers, 4, "X0 Y0 X1 Y1", problem) &&
               allAtLeast(numbers, 0, 4, 0, "a pixel", problem);
    case Form::kSize:
        return expectCount(numbers, 2, "W H", problem) && allAtLeast(numbers, 0, 2, 1, "a size", problem);
    case Form::kMilliseconds:
        return expectCount(numbers, 1, "MS", problem) && allAtLeast(numbers, 0, 1, 1, "a time", problem);
    case Form::kCount:
        return expectCount(numbers, 1, "N", problem) &&
               allAtLeast(numbers, 0, 1, 1, "a number of ticks", problem);
    // DX and DY, at indexes 2 and 3, are left out of the range checks, so a grid may run left or
    // up, or repeat a column or row with a step of 0.
    case Form::kGrid:
        return expectCount(numbers, 6, "X Y DX DY COLUMNS ROWS", problem) &&
               allAtLeast(numbers, 0, 2, 0, "a pixel", problem) &&
               allAtLeast(numbers, 4, 6, 1, "a grid's columns and rows", problem);
    // An empty list passes, since 0 is even: expect-only-dots with nothing after it is a valid
    // statement, and dotPoints gives no points for it.
    case Form::kPoints:
        if (numbers.size() % 2 != 0) {
            problem = "takes pairs of numbers (X Y ...), not " + std::to_string(numbers.size()) + " numbers";
            return false;
        }
        return allAtLeast(numbers, 0, numbers.size(), 0, "a pixel", problem);
    default:
        return true;
    }
}

// Tries the names first, then # and exactly six hex digits of either case: "#00ff00" gives
// 0x00FF00, the same value as green. color is meaningful only when the result is true.
bool readColor(const std::string &word, std::uint32_t &color) {
    for (const NamedColor &named : kColors) {
        if (word == named.name) {
            color = named.color;
            return true;
        }
    }
    constexpr std::size_t kHexLength = 7;
    // The digits are checked before the conversion so that a word such as "#12345G" is refused as
    // a whole. The cast to unsigned char is needed because isxdigit is undefined for negative
    // values, which a plain char beyond ASCII can have.
    if (word.size() != kHexLength || word[0] != '#' || !std::all_of(word.begin() + 1, word.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return false;
    }
    const auto [stop, problem] = std::from_chars(word.data() + 1, word.data() + word.size(), color, 16);
    return problem == std::errc() && stop == word.data() + word.size();
}

// Takes the colour off the end and hands the remaining three words to the same reader as press, so
// a pixel here obeys the same rules. The colour is read first, so a line with both a bad colour
// and a bad coordinate reports the colour.
bool readPixelColor(const std::vector<std::string> &words, Statement &statement, std::string &problem) {
    if (words.size() != 4) {
        problem = "takes X Y COLOR";
        return false;
    }
    std::uint32_t color = 0;
    if (!readColor(words[3], color)) {
        problem = "\"" + words[3] + "\" is not a colour (white, black, red, green, blue or #RRGGBB)";
        return false;
    }
    const std::vector<std::string> point(words.begin(), words.begin() + 3);
    if (!readNumberForm(Form::kPoint, point, statement, problem)) {
        return false;
    }
    // Both numbers are sure to exist here, because the kPoint form has just required exactly two.
    statement.pixels.push_back(PixelCheck{statement.numbers[0], statement.numbers[1], color});
    return true;
}

// A missing name, an extra word and an unknown name all end in the one message that lists the
// choices. That list is written out by hand, so a key added to kSpecialKeys has to be added to it
// too.
bool readSpecialKey(const std::vector<std::string> &words, Statement &statement, std::string &problem) {
    if (words.size() == 2) {
        for (const NamedKey &key : kSpecialKeys) {
            if (words[1] == key.name) {
                statement.keysym = key.keysym;
                return true;
            }
        }
    }
    problem =
        "takes one special key: F1 .. F12, Up, Down, Left, Right, Home, End, Page_Up, Page_Down, Insert";
    return false;
}

// Compares keysyms and not names, so another X name for the same key, such as Prior for Page_Up,
// is recognised as special too.
bool isSpecial(unsigned long keysym) {
    return std::any_of(std::begin(kSpecialKeys), std::end(kSpecialKeys),
                       [&](const NamedKey &key) { return key.keysym == keysym; });
}

// Accepts whatever name Xlib knows, with its case: "a" and "A" are different keysyms. Enter and
// the special keys are turned away so that each has one way to be written, through its own
// statement. XStringToKeysym needs no open display.
bool readKeyName(const std::vector<std::string> &words, Statement &statement, std::string &problem) {
    if (words.size() != 2) {
        problem = "takes one key name";
        return false;
    }
    const KeySym keysym = XStringToKeysym(words[1].c_str());
    if (keysym == NoSymbol) {
        problem = "\"" + words[1] + "\" is not an X keysym name";
        return false;
    }
    if (keysym == XK_Return || keysym == XK_KP_Enter) {
        problem = "Enter is written enter or keypad-enter";
        return false;
    }
    if (isSpecial(keysym)) {
        problem = "\"" + words[1] + "\" is a special key: special " + words[1];
        return false;
    }
    statement.keysym = keysym;
    return true;
}

// Splits "Colors > Blue" into its labels, each with single spaces.
std::vector<std::string> pathLabels(const std::string &path) {
    std::vector<std::string> labels;
    std::size_t start = 0;
    while (true) {
        const std::size_t stop = path.find('>', start);
        // For the last label stop is npos, and the huge count that results is cut by substr to the
        // end of the text. Splitting and joining again trims the label and evens its inner spaces,
        // so it can be compared exactly with the menu's text.
        labels.push_back(joined(wordsOf(path.substr(start, stop - start)), 0));
        if (stop == std::string::npos) {
            return labels;
        }
        start = stop + 1;
    }
}

// Used only to build messages, so that a wrong label is answered with the choices the option table
// really holds.
std::string labelList(const MenuOption *options, int count) {
    std::string list;
    for (int row = 0; row < count; ++row) {
        list += (row == 0 ? "" : ", ") + std::string(options[row].label);
    }
    return list;
}

// Finds the first label in kMainMenu, then requires exactly one label for a command and exactly
// two for a submenu. With no words after menu the first label is empty and is reported as an
// unknown entry.
bool readMenuPath(const std::vector<std::string> &words, Statement &statement, std::string &problem) {
    const std::vector<std::string> labels = pathLabels(joined(words, 1));
    const auto *const main = std::find_if(std::begin(kMainMenu), std::end(kMainMenu),
                                          [&](const MainEntry &entry) { return labels[0] == entry.label; });
    if (main == std::end(kMainMenu)) {
        problem = "the main menu has no entry \"" + labels[0] + "\" (Primitives, Colors, Clear, Rotate)";
        return false;
    }
    statement.menu.mainEntry = main->entry;
    if (main->options == nullptr) {
        if (labels.size() != 1) {
            problem = std::string(main->label) + " has no submenu";
            return false;
        }
        // subEntry keeps its default kNoSubmenu, which marks the choice as a command of the main
        // menu.
        return true;
    }
    const std::string choices = labelList(main->options, main->optionCount);
    if (labels.size() != 2) {
        problem = std::string(main->label) + " is a submenu: name one of its entries (" + choices + ")";
        return false;
    }
    for (int row = 0; row < main->optionCount; ++row) {
        if (labels[1] == main->options[row].label) {
            // The zero-based row in the option table is stored, not the value the option stands
            // for, so reordering the table changes the number but not what the scene has to say.
            statement.menu.subEntry = row;
            return true;
        }
    }
    problem = std::string(main->label) + " has no entry \"" + labels[1] + "\" (" + choices + ")";
    return false;
}

// Sets the kind and passes the words to the reader for the form. The default branch covers the
// forms made of numbers alone, and readNumberForm in turn accepts any count for a form it does not
// name, so a new number form needs its own case there.
bool readStatement(const Keyword &keyword, const std::vector<std::string> &words, Statement &statement,
                   std::string &problem) {
    statement.kind = keyword.kind;
    switch (keyword.form) {
    case Form::kNothing:
        if (words.size() != 1) {
            problem = "takes nothing after it";
            return false;
        }
        return true;
    case Form::kKeyName:
        return readKeyName(words, statement, problem);
    case Form::kSpecialKey:
        return readSpecialKey(words, statement, problem);
    case Form::kMenuPath:
        return readMenuPath(words, statement, problem);
    case Form::kPixelColor:
        return readPixelColor(words, statement, problem);
    case Form::kDot:
        if (!readNumberForm(keyword.form, words, statement, problem)) {
            return false;
        }
        // A press at X Y is checked one pixel up and left of it: expect-dot 100 80 stores the
        // pixel 99 79 in black. The kind is kExpect, so the check is stored just as an expect
        // line's would be.
        statement.pixels.push_back(PixelCheck{statement.numbers[0] - 1, statement.numbers[1] - 1, 0x000000});
        return true;
    default:
        return readNumberForm(keyword.form, words, statement, problem);
    }
}

bool allDigits(const std::string &word) {
    return !word.empty() && std::all_of(word.begin(), word.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// What is wrong with a scene's first line, or nothing. The line names the
// format and its version: a greater version was written by a newer
// Trianglade, whose statements this reader may not know.
std::string headerProblem(const std::string &line) {
    if (line == kSceneHeader) {
        return "";
    }
    const std::string formatWord = kFormatWord;
    // rfind with position 0 tests only the start of the line. A line that does not begin with the
    // format word gives an empty version, which allDigits refuses, so it gets the general message.
    const std::string version = line.rfind(formatWord, 0) == 0 ? line.substr(formatWord.size()) : "";
    const std::size_t significant = version.find_first_not_of('0');
    // Leading zeros are skipped before comparing. "trianglade-scene 002" is reported as version 2,
    // while "trianglade-scene 01" and "trianglade-scene 0" are not newer versions and fall through
    // to the general message, because the header has to match exactly.
    if (allDigits(version) && significant != std::string::npos && version.substr(significant) != kVersion) {
        return "made by a newer Trianglade: it is in version " + version.substr(significant) +
               " of the scene format, and this one reads version " + kVersion;
    }
    const std::string quoted = line.size() > kMostQuoted ? line.substr(0, kMostQuoted) + "..." : line;
    return std::string("not a Trianglade scene: a scene starts with the line \"") + kSceneHeader +
           "\", not \"" + quoted + "\"";
}

// getline leaves the \r of a CRLF line ending in place, and with it the exact comparison of the
// header would fail.
std::string withoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// Ticks put the rotation timer in the harness's hands, so that the turn no
// longer runs in real time for watch-turn to watch: a scene does one or the
// other. Returns the problem with a statement of either kind, or nothing.
std::string timerProblem(const Statement &statement, int &ticksLine, int &watchLine) {
    if (statement.kind == StatementKind::kTicks) {
        ticksLine = ticksLine == 0 ? statement.line : ticksLine;
    } else if (statement.kind == StatementKind::kWatchTurn) {
        watchLine = watchLine == 0 ? statement.line : watchLine;
    } else {
        return "";
    }
    if (ticksLine == 0 || watchLine == 0) {
        return "";
    }
    return statement.kind == StatementKind::kTicks
               ? "the scene watches the turn in real time (watch-turn on line " + std::to_string(watchLine) +
                     "), so it cannot give ticks"
               : "the scene gives ticks (line " + std::to_string(ticksLine) +
                     "), which hold the timer, so it cannot watch the turn";
}

// Adds a check to the one before it when both are expect lines.
void addStatement(Scene &scene, Statement &&statement) {
    std::vector<Statement> &statements = scene.statements;
    // Blank lines and comments never reach this function, so expect lines with only those between
    // them still form one check, while any other statement starts a new one.
    if (statement.kind == StatementKind::kExpect && !statements.empty() &&
        statements.back().kind == StatementKind::kExpect) {
        Statement &group = statements.back();
        group.pixels.insert(group.pixels.end(), statement.pixels.begin(), statement.pixels.end());
        // The two lines are equal only before the first merge, so the dots are added once however
        // many lines follow. This has to run before lastLine is moved on.
        group.text += group.line == group.lastLine ? " ..." : "";
        group.lastLine = statement.line;
        return;
    }
    statements.push_back(std::move(statement));
}

} // namespace

// Starts by resetting the scene, so a Scene can be reused. It stops at the first problem, and the
// statements before that line then remain in scene, so its contents count only when the result is
// true.
bool parseScene(const std::string &file, std::istream &text, Scene &scene, std::string &error) {
    scene.file = file;
    scene.name = sceneNameOf(file);
    scene.statements.clear();
    std::string line;
    const std::string headerError =
        std::getline(text, line) ? headerProblem(withoutCarriageReturn(line)) : headerProblem("");
    if (!headerError.empty()) {
        error = file + ":1: " + headerError;
        return false;
    }
    int ticksLine = 0;
    int watchLine = 0;
    // The count goes up for skipped lines too, which keeps the numbers in messages equal to those
    // in an editor.
    for (int number = 2; std::getline(text, line); ++number) {
        const std::vector<std::string> words = wordsOf(withoutCarriageReturn(line));
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        Statement statement;
        statement.line = number;
        statement.lastLine = number;
        statement.text = joined(words, 0);
        const auto *const keyword = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                                 [&](const Keyword &row) { return words[0] == row.word; });
        // This text survives only when the word is not in the table, since readStatement is then
        // never called; a failing reader replaces it with its own reason. A finished message reads
        // like "a.scene:7: press: takes 2 numbers (X Y), not 1".
        std::string problem = "no such statement";
        bool good = keyword != std::end(kKeywords) && readStatement(*keyword, words, statement, problem);
        if (good) {
            problem = timerProblem(statement, ticksLine, watchLine);
            good = problem.empty();
        }
        if (!good) {
            std::ostringstream message;
            message << file << ":" << number << ": " << words[0] << ": " << problem;
            error = message.str();
            return false;
        }
        addStatement(scene, std::move(statement));
    }
    return true;
}

// The path is also passed on as the scene's file, so later messages name it as the caller wrote it
// and the scene's name comes from it.
bool readSceneFile(const std::string &path, Scene &scene, std::string &error) {
    std::ifstream text(path);
    if (!text) {
        error = path + ": cannot be read";
        return false;
    }
    return parseScene(path, text, scene, error);
}

bool givesTicks(const Scene &scene) {
    return std::any_of(scene.statements.begin(), scene.statements.end(),
                       [](const Statement &statement) { return statement.kind == StatementKind::kTicks; });
}

bool checkDrawing(const Scene &scene, std::string &error) {
    // A list of what is allowed, so a statement kind added later is refused in drawings until it
    // is put here. press-grid is refused as well, although it too stands for presses.
    constexpr StatementKind kSteps[] = {StatementKind::kResize, StatementKind::kPress, StatementKind::kEnter,
                                        StatementKind::kMenu, StatementKind::kTicks};
    for (const Statement &statement : scene.statements) {
        if (std::find(std::begin(kSteps), std::end(kSteps), statement.kind) == std::end(kSteps)) {
            error = placeOf(scene, statement) + ": " + statement.text +
                    ": a drawing holds only resize, press, enter, menu and ticks";
            return false;
        }
    }
    return true;
}

// Needs all six numbers, which the kGrid form guarantees; nothing is checked here. The grid 10 20
// 5 7 3 2 gives 10 20, 15 20, 20 20 and then 10 27, 15 27, 20 27.
std::vector<ScenePoint> gridPoints(const std::vector<int> &grid) {
    std::vector<ScenePoint> points;
    for (int row = 0; row < grid[5]; ++row) {
        for (int column = 0; column < grid[4]; ++column) {
            points.push_back(ScenePoint{grid[0] + column * grid[2], grid[1] + row * grid[3]});
        }
    }
    return points;
}

std::vector<ScenePoint> dotPoints(const Statement &statement) {
    // Every other kind is taken to hold a grid, so this may only be called for expect-only-dots or
    // a statement read with the grid form.
    if (statement.kind != StatementKind::kExpectOnlyDots) {
        return gridPoints(statement.numbers);
    }
    std::vector<ScenePoint> points;
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge number for an empty
    // list.
    for (std::size_t i = 0; i + 1 < statement.numbers.size(); i += 2) {
        points.push_back(ScenePoint{statement.numbers[i], statement.numbers[i + 1]});
    }
    return points;
}

std::string placeOf(const Scene &scene, const Statement &statement) {
    std::string place = scene.file + ":" + std::to_string(statement.line);
    if (statement.lastLine != statement.line) {
        place += "-" + std::to_string(statement.lastLine);
    }
    return place;
}

std::vector<std::string> sceneFilesIn(const std::string &folder) {
    std::vector<std::string> files;
    std::error_code problem;
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception, so the caller gets an empty list and no reason. Subfolders are not searched.
    for (const auto &entry : std::filesystem::directory_iterator(folder, problem)) {
        if (entry.is_regular_file() && entry.path().extension() == kSceneExtension) {
            files.push_back(entry.path().string());
        }
    }
    // The order in which a directory is listed is unspecified, so sorting gives the same order on
    // each run and machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Only the last extension is removed, so "scenes/a.b.scene" is named "a.b".
std::string sceneNameOf(const std::string &path) { return std::filesystem::path(path).stem().string(); }
