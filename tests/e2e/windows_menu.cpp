// GLUT for Windows draws its pop-ups in top-level windows named "freeglut
// menu" (not override-redirect under Wine) and opens one where the pointer
// is when it handles the press. After a choice Wine hides the pop-ups one
// at a time, each only once it has waited 2 s for a window manager that is
// not there: they stay painted meanwhile and the program handles nothing.
// So this driver acts only once the pop-up it needs shows where it belongs
// and follows the pointer with its highlight, moves the pointer away after
// each choice, judges a pop-up by its pixels rather than by its map state,
// waits until every pop-up is gone before the next step, and reads
// the entries' layout from the highlight it sees: entries are bands of
// equal height, and the highlighted one is a band of a colour other than
// the pop-up's background.
#include "tests/e2e/windows_menu.h"

#include "tests/e2e/menu_driver.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/x_input.h"
#include "tests/e2e/x_session.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

constexpr const char *kMenuTitle = "freeglut menu";
// Where the menu is opened, in window pixels, so that it and a submenu
// fit inside the smallest window used.
constexpr int kOpenX = 30;
constexpr int kOpenY = 30;
// Where the pointer rests after a choice: this far from the window's
// bottom-right corner.
constexpr int kRestInset = 20;
constexpr int kMenuTimeoutMs = kStateTimeoutMs;
// What Wine waits, per pop-up, for a window manager that is not there.
constexpr int kHideStallMs = 2000;
constexpr int kMaxMenus = 8;
// A highlighted entry is at least this many rows high; a run of text
// pixels across a few rows is not taken for one.
constexpr int kFewestEntryRows = 8;
// GLUT's pop-ups are a neutral light grey: channels this close together,
// and lighter than kDarkestGrey, darker than kLightestGrey.
constexpr int kGreySpread = 8;
constexpr int kDarkestGrey = 0x40;
constexpr int kLightestGrey = 0xF0;
// Not a colour a picture holds: pixels are 0xRRGGBB.
constexpr std::uint32_t kNoColor = 0xFF000000U;

struct PopUp {
    Window id;
    int x; // in the program's window
    int y;
    int width;
    int height;
};

// Rows of a pop-up.
struct Band {
    int top;
    int height;
};

struct Area {
    int x;
    int y;
    int width;
    int height;
};

int channel(std::uint32_t color, unsigned int shift) { return static_cast<int>((color >> shift) & 0xFFU); }

bool isPopUpGrey(std::uint32_t color) {
    const int red = channel(color, 16);
    const int green = channel(color, 8);
    const int blue = channel(color, 0);
    return std::abs(red - green) <= kGreySpread && std::abs(green - blue) <= kGreySpread &&
           red >= kDarkestGrey && red <= kLightestGrey;
}

// The most frequent colour in the area other than skip; count is how many
// pixels have it (0 for an empty area).
std::uint32_t dominantColor(const Picture &picture, const Area &area, std::uint32_t skip, int &count) {
    std::map<std::uint32_t, int> counts;
    for (int y = std::max(area.y, 0); y < area.y + area.height && y < picture.height; ++y) {
        for (int x = std::max(area.x, 0); x < area.x + area.width && x < picture.width; ++x) {
            const std::uint32_t color = picture.at(x, y);
            counts[color] += color == skip ? 0 : 1;
        }
    }
    std::uint32_t dominant = skip;
    count = 0;
    for (const auto &[color, seen] : counts) {
        if (seen > count) {
            dominant = color;
            count = seen;
        }
    }
    return dominant;
}

// Pixels that look like a pop-up: at least a third of them the pop-up grey.
bool looksLikePopUp(const Picture &picture, const Area &area, std::uint32_t &background) {
    int count = 0;
    background = dominantColor(picture, area, kNoColor, count);
    return isPopUpGrey(background) && count * 3 >= area.width * area.height;
}

bool popUpShows(Window id, Picture &picture, std::uint32_t &background) {
    return capture(id, picture) &&
           looksLikePopUp(picture, Area{0, 0, picture.width, picture.height}, background);
}

// The pop-ups on screen now; returns how many were stored in popUps.
int shownPopUps(PopUp (&popUps)[kMaxMenus]) {
    Display *display = xDisplay();
    int count = 0;
    for (const Window candidate : topLevelWindows()) {
        XWindowAttributes attributes{};
        Picture picture;
        std::uint32_t background = 0;
        PopUp found{candidate, 0, 0, 0, 0};
        Window child = 0;
        if (count < kMaxMenus && XGetWindowAttributes(display, candidate, &attributes) != 0 &&
            attributes.map_state == IsViewable && windowTitled(candidate, kMenuTitle) &&
            popUpShows(candidate, picture, background) &&
            XTranslateCoordinates(display, candidate, programWindow(), 0, 0, &found.x, &found.y, &child) !=
                0) {
            found.width = attributes.width;
            found.height = attributes.height;
            popUps[count++] = found;
        }
    }
    return count;
}

// Neither a pop-up window nor what one left on the program's window shows
// any more where the pop-ups in seen were.
bool popUpsGone(const PopUp *seen, int seenCount) {
    PopUp popUps[kMaxMenus];
    if (shownPopUps(popUps) != 0) {
        return false;
    }
    Picture picture;
    if (!capture(programWindow(), picture)) {
        return false;
    }
    for (int i = 0; i < seenCount; ++i) {
        std::uint32_t background = 0;
        const Area area{seen[i].x, seen[i].y, seen[i].width, seen[i].height};
        if (looksLikePopUp(picture, area, background)) {
            return false;
        }
    }
    return true;
}

// Hiding a pop-up, Wine first waits up to kHideStallMs for a window
// manager to confirm it was shown; with none it waits it out, and the
// program with it (measured: the menu gone 2.0 s after the click, its
// submenu 4.0 s after, whether the pointer moved or not).
bool waitUntilGone(const PopUp *seen, int seenCount) {
    return pollUntil([&] { return popUpsGone(seen, seenCount); }, kMenuTimeoutMs + seenCount * kHideStallMs);
}

// Waits until a pop-up that wanted accepts shows.
template <typename Wanted> bool waitForPopUp(const Wanted &wanted, PopUp &found) {
    PopUp popUps[kMaxMenus];
    return pollUntil(
        [&] {
            const int count = shownPopUps(popUps);
            const PopUp *match = std::find_if(popUps, popUps + count, wanted);
            found = match != popUps + count ? *match : found;
            return match != popUps + count;
        },
        kMenuTimeoutMs);
}

// The highlighted entry: the tallest run of rows in which a third or more
// of the pixels have the pop-up's most frequent colour after its
// background.
bool findHighlight(const PopUp &popUp, Band &band) {
    Picture picture;
    std::uint32_t background = 0;
    if (!popUpShows(popUp.id, picture, background)) {
        return false;
    }
    int count = 0;
    const std::uint32_t highlight =
        dominantColor(picture, Area{0, 0, picture.width, picture.height}, background, count);
    band = Band{0, 0};
    int runTop = 0;
    for (int y = 0; y <= picture.height; ++y) {
        int inRow = 0;
        if (y < picture.height &&
            dominantColor(picture, Area{0, y, picture.width, 1}, background, inRow) != highlight) {
            inRow = 0;
        }
        if (inRow * 3 < picture.width) {
            if (y - runTop > band.height) {
                band = Band{runTop, y - runTop};
            }
            runTop = y + 1;
        }
    }
    return count > 0 && band.height >= kFewestEntryRows;
}

bool highlightIs(const PopUp &popUp, const Band &expected) {
    Band now{};
    return findHighlight(popUp, now) && now.top == expected.top && now.height == expected.height;
}

// Moves onto the entry and waits for its highlight, which it stores in
// shown. The entries' height and where they start come from whichever entry
// shows highlighted once the pointer is over the middle of the pop-up.
::testing::AssertionResult hoverEntry(const PopUp &popUp, int entry, Band &shown) {
    const int middleX = popUp.x + popUp.width / 2;
    ::testing::AssertionResult moved = movePointer(middleX, popUp.y + popUp.height / 2);
    Band seen{};
    if (!moved) {
        return moved;
    }
    if (!pollUntil([&] { return findHighlight(popUp, seen); }, kMenuTimeoutMs)) {
        return ::testing::AssertionFailure() << "no entry of the pop-up at (" << popUp.x << ", " << popUp.y
                                             << ") showed highlighted under the pointer";
    }
    // Entries are seen.height rows each below a border thinner than one.
    const int entryTop = seen.top + (entry - seen.top / seen.height) * seen.height;
    if (entryTop < 0 || entryTop + seen.height > popUp.height) {
        return ::testing::AssertionFailure()
               << "the pop-up at (" << popUp.x << ", " << popUp.y << "), " << popUp.height
               << " pixels high with entries of " << seen.height << ", has no entry " << entry;
    }
    moved = movePointer(middleX, popUp.y + entryTop + seen.height / 2);
    if (!moved) {
        return moved;
    }
    shown = Band{entryTop, seen.height};
    if (!pollUntil([&] { return highlightIs(popUp, shown); }, kMenuTimeoutMs)) {
        return ::testing::AssertionFailure()
               << "entry " << entry << " (rows " << entryTop << " to " << entryTop + seen.height - 1
               << ") of the pop-up at (" << popUp.x << ", " << popUp.y << ") never showed highlighted";
    }
    return ::testing::AssertionSuccess();
}

void moveToRest() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(xDisplay(), programWindow(), &attributes);
    (void)movePointer(attributes.width - kRestInset, attributes.height - kRestInset);
}

} // namespace

::testing::AssertionResult chooseWindowsMenuEntry(int mainEntry, int subEntry) {
    PopUp open[kMaxMenus];
    if (!pollUntil([&] { return shownPopUps(open) == 0; }, kMenuTimeoutMs)) {
        return ::testing::AssertionFailure() << "a pop-up shows before the menu was opened";
    }
    ::testing::AssertionResult step = movePointer(kOpenX, kOpenY);
    if (!step) {
        return step;
    }
    clickButton(kRightButton);
    // The menu, and the submenu when there is one.
    PopUp seen[2]{};
    int seenCount = 0;
    if (!waitForPopUp([](const PopUp &popUp) { return popUp.x == kOpenX && popUp.y == kOpenY; },
                      seen[seenCount])) {
        return ::testing::AssertionFailure() << "no pop-up opened at the pointer after a right click";
    }
    Band highlight{};
    step = hoverEntry(seen[seenCount++], mainEntry, highlight);
    if (step && subEntry != kNoSubmenu) {
        const Window menu = seen[0].id;
        if (!waitForPopUp([menu](const PopUp &popUp) { return popUp.id != menu; }, seen[seenCount])) {
            return ::testing::AssertionFailure() << "no submenu opened from main entry " << mainEntry;
        }
        step = hoverEntry(seen[seenCount++], subEntry, highlight);
    }
    if (!step) {
        return step;
    }
    // The click picks the entry at its own pixel, whatever the pointer does
    // after it: Wine hands the program the position each event had.
    clickButton(kLeftButton);
    moveToRest();
    if (!waitUntilGone(seen, seenCount)) {
        return ::testing::AssertionFailure()
               << "a pop-up still showed after the click on entry "
               << (subEntry != kNoSubmenu ? subEntry : mainEntry) << " and a move away from it";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cancelWindowsMenu(int openX, int openY, int clickX, int clickY) {
    PopUp open[kMaxMenus];
    if (!pollUntil([&] { return shownPopUps(open) == 0; }, kMenuTimeoutMs)) {
        return ::testing::AssertionFailure() << "a pop-up shows before the menu was opened";
    }
    ::testing::AssertionResult step = movePointer(openX, openY);
    if (!step) {
        return step;
    }
    clickButton(kRightButton);
    PopUp menu{};
    if (!waitForPopUp([&](const PopUp &popUp) { return popUp.x == openX && popUp.y == openY; }, menu)) {
        return ::testing::AssertionFailure()
               << "no pop-up opened at (" << openX << ", " << openY << ") after a right click";
    }
    if (clickX >= menu.x && clickX < menu.x + menu.width && clickY >= menu.y &&
        clickY < menu.y + menu.height) {
        return ::testing::AssertionFailure()
               << "(" << clickX << ", " << clickY << ") is on the pop-up opened at (" << openX << ", "
               << openY << ")";
    }
    step = movePointer(clickX, clickY);
    if (!step) {
        return step;
    }
    clickButton(kLeftButton);
    if (!waitUntilGone(&menu, 1)) {
        return ::testing::AssertionFailure()
               << "the pop-up still showed after a click at (" << clickX << ", " << clickY << ")";
    }
    return ::testing::AssertionSuccess();
}
