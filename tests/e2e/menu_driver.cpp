// The pop-up menus are found through the window tree rather than guessed:
// each open menu is a viewable "freeglut menu" child of the root. Entries
// are 25 pixels high inside a 2 pixel border; a submenu opens to the right
// of its parent, level with the entry that holds it. freeglut maps a menu
// only once it has placed and sized it, and takes a press on a menu at the
// press's own pixel: so the driver acts once the menu it needs shows where
// it belongs and the program has drawn the entry under the pointer
// highlighted, and clicks there once.
#include "tests/e2e/menu_driver.h"

#include "tests/e2e/picture.h"
#include "tests/e2e/setting.h"
#include "tests/e2e/windows_menu.h"
#include "tests/e2e/x_input.h"
#include "tests/e2e/x_session.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

constexpr const char *kMenuTitle = "freeglut menu";
constexpr int kEntryHeight = 25;
constexpr int kMenuBorder = 2;
// Where the menu is opened, in window pixels: near the top-left corner so
// that the menu and a submenu fit inside the smallest window used.
constexpr int kOpenX = 30;
constexpr int kOpenY = 30;
constexpr int kMenuTimeoutMs = kStateTimeoutMs;
constexpr int kMaxMenus = 8;
constexpr int kRepaintEveryMs = 250;

struct MenuWindow {
    Window id;
    int x; // root coordinates
    int y;
    int width;
    int height;
};

// The menus open now; returns how many were stored in menus.
int openMenus(MenuWindow (&menus)[kMaxMenus]) {
    Display *display = xDisplay();
    int count = 0;
    for (const Window candidate : topLevelWindows()) {
        XWindowAttributes attributes{};
        if (count < kMaxMenus && XGetWindowAttributes(display, candidate, &attributes) != 0 &&
            attributes.map_state == IsViewable && windowTitled(candidate, kMenuTitle)) {
            menus[count++] =
                MenuWindow{candidate, attributes.x, attributes.y, attributes.width, attributes.height};
        }
    }
    return count;
}

bool menusClosed() {
    MenuWindow menus[kMaxMenus];
    return openMenus(menus) == 0;
}

void windowOrigin(int &x, int &y) {
    Display *display = xDisplay();
    Window child = 0;
    XTranslateCoordinates(display, programWindow(), DefaultRootWindow(display), 0, 0, &x, &y, &child);
}

// Waits for an open menu with its top-left corner at the root position (x, y).
bool waitForMenu(int x, int y, MenuWindow &found) {
    return pollUntil(
        [&] {
            MenuWindow menus[kMaxMenus];
            const int count = openMenus(menus);
            for (int i = 0; i < count; ++i) {
                if (menus[i].x == x && menus[i].y == y) {
                    found = menus[i];
                    return true;
                }
            }
            return false;
        },
        kMenuTimeoutMs);
}

// The menu is still open where it was.
bool stillOpen(const MenuWindow &menu) {
    MenuWindow menus[kMaxMenus];
    const int count = openMenus(menus);
    for (int i = 0; i < count; ++i) {
        if (menus[i].id == menu.id && menus[i].x == menu.x && menus[i].y == menu.y) {
            return true;
        }
    }
    return false;
}

// Most of an entry's band, inside the border, is white.
bool bandWhite(const Picture &picture, int entry) {
    const int top = kMenuBorder + entry * kEntryHeight + 2;
    const int bottom = top + kEntryHeight - 4;
    int white = 0;
    int total = 0;
    for (int y = top; y < bottom && y < picture.height; ++y) {
        for (int x = kMenuBorder + 1; x < picture.width - kMenuBorder - 1; ++x) {
            white += colorNear(picture.at(x, y), kWhite) ? 1 : 0;
            ++total;
        }
    }
    return total > 0 && white * 2 > total;
}

// Highlighted means the entry's band is white and every other entry's is
// not: entries not under the pointer are grey. A menu that freeglut has not
// drawn since it was mapped is black, or shows what lay on the screen
// beneath it, such as the white drawing area: white in every band.
bool entryHighlighted(const MenuWindow &menu, int entry) {
    Picture picture;
    if (!capture(menu.id, picture) || !bandWhite(picture, entry)) {
        return false;
    }
    const int entries = (picture.height - 2 * kMenuBorder) / kEntryHeight;
    for (int other = 0; other < entries; ++other) {
        if (other != entry && bandWhite(picture, other)) {
            return false;
        }
    }
    return entries > 1;
}

// What the menu shows, for a failure: how much of it is unpainted.
std::string describeMenu(const MenuWindow &menu) {
    Picture picture;
    if (!capture(menu.id, picture)) {
        return "the menu could not be read";
    }
    std::size_t black = 0;
    std::size_t white = 0;
    for (const std::uint32_t pixel : picture.pixels) {
        black += colorNear(pixel, kBlack) ? 1 : 0;
        white += colorNear(pixel, kWhite) ? 1 : 0;
    }
    const std::size_t total = picture.pixels.size();
    return "the " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + " menu is " +
           std::to_string(black * 100 / total) + "% black, " + std::to_string(white * 100 / total) +
           "% white";
}

// freeglut draws a menu only while it holds the menu visible, which it
// learns from the server's visibility events; a submenu opened on a busy
// machine sometimes stays unpainted (all black) while it follows the
// pointer all the same (seen in about 1 of 8 plays of the screenshot scene
// with six scenes at once). A window passing over a corner of it, as any
// pop-up of another program may, makes the server send those events and
// an exposure, and freeglut then draws the menu as it stands. The corner
// is the border's, away from the pointer.
void repaintMenu(const MenuWindow &menu) {
    constexpr unsigned int kCoverSide = 2;
    Display *display = xDisplay();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window cover =
        XCreateWindow(display, DefaultRootWindow(display), menu.x, menu.y, kCoverSide, kCoverSide, 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    XDestroyWindow(display, cover);
    XSync(display, False);
}

// Waits until the program draws the entry highlighted, asking for a fresh
// exposure of the menu now and then while it does not: each is an event
// that makes freeglut draw the menu as it stands, so a late one only costs
// time.
bool waitForHighlight(const MenuWindow &menu, int entry) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastRepaint{};
    return pollUntil(
        [&] {
            if (entryHighlighted(menu, entry)) {
                return true;
            }
            if (Clock::now() - lastRepaint >= std::chrono::milliseconds(kRepaintEveryMs)) {
                repaintMenu(menu);
                lastRepaint = Clock::now();
            }
            return false;
        },
        kMenuTimeoutMs);
}

// Moves onto the entry's middle, in window pixels, and waits for the
// program to draw it highlighted.
::testing::AssertionResult hoverEntry(const MenuWindow &menu, int entry, int &pointerX, int &pointerY) {
    int originX = 0;
    int originY = 0;
    windowOrigin(originX, originY);
    pointerX = menu.x + menu.width / 2 - originX;
    pointerY = menu.y + kMenuBorder + entry * kEntryHeight + kEntryHeight / 2 - originY;
    ::testing::AssertionResult moved = movePointer(pointerX, pointerY);
    if (!moved) {
        return moved;
    }
    if (!waitForHighlight(menu, entry)) {
        return ::testing::AssertionFailure()
               << "entry " << entry << " of the menu at (" << menu.x << ", " << menu.y
               << ") never showed highlighted: " << describeMenu(menu);
    }
    return ::testing::AssertionSuccess();
}

// A right click at the window pixel (openX, openY), and the main menu that
// opens there; originX and originY get the window's place on the screen.
::testing::AssertionResult openMenuAt(int openX, int openY, MenuWindow &menu, int &originX, int &originY) {
    if (!pollUntil(menusClosed, kMenuTimeoutMs)) {
        return ::testing::AssertionFailure() << "a menu is open before the menu was opened";
    }
    ::testing::AssertionResult step = clickAt(kRightButton, openX, openY);
    if (!step) {
        return step;
    }
    windowOrigin(originX, originY);
    if (!waitForMenu(originX + openX, originY + openY, menu)) {
        return ::testing::AssertionFailure()
               << "no menu opened at (" << openX << ", " << openY << ") after a right click";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult chooseFreeglutEntry(int mainEntry, int subEntry) {
    MenuWindow menu{};
    int originX = 0;
    int originY = 0;
    ::testing::AssertionResult step = openMenuAt(kOpenX, kOpenY, menu, originX, originY);
    if (!step) {
        return step;
    }
    int pointerX = 0;
    int pointerY = 0;
    step = hoverEntry(menu, mainEntry, pointerX, pointerY);
    int entry = mainEntry;
    if (step && subEntry != kNoSubmenu) {
        MenuWindow submenu{};
        if (!waitForMenu(menu.x + menu.width, menu.y + mainEntry * kEntryHeight, submenu)) {
            return ::testing::AssertionFailure() << "no submenu opened beside main entry " << mainEntry
                                                 << " of the menu at (" << menu.x << ", " << menu.y << ")";
        }
        menu = submenu;
        entry = subEntry;
        step = hoverEntry(menu, entry, pointerX, pointerY);
    }
    if (!step) {
        return step;
    }
    // Nothing but this driver moves the pointer or closes a menu; checked
    // all the same, since a click with no menu open would place a vertex.
    step = pointerIsAt(pointerX, pointerY);
    if (!step || !stillOpen(menu)) {
        return ::testing::AssertionFailure() << "before the click on entry " << entry << ": "
                                             << (step ? "the menu closed" : step.message());
    }
    clickButton(kLeftButton);
    if (!pollUntil(menusClosed, kMenuTimeoutMs)) {
        return ::testing::AssertionFailure() << "the menu stayed open after a click on entry " << entry;
    }
    return ::testing::AssertionSuccess();
}

bool covers(const MenuWindow &menu, int rootX, int rootY) {
    return rootX >= menu.x && rootX < menu.x + menu.width && rootY >= menu.y && rootY < menu.y + menu.height;
}

::testing::AssertionResult cancelFreeglutMenu(int openX, int openY, int clickX, int clickY) {
    MenuWindow menu{};
    int originX = 0;
    int originY = 0;
    ::testing::AssertionResult step = openMenuAt(openX, openY, menu, originX, originY);
    if (!step) {
        return step;
    }
    if (covers(menu, originX + clickX, originY + clickY)) {
        return ::testing::AssertionFailure()
               << "(" << clickX << ", " << clickY << ") is on the menu opened at (" << openX << ", " << openY
               << ")";
    }
    step = clickAt(kLeftButton, clickX, clickY);
    if (!step) {
        return step;
    }
    if (!pollUntil(menusClosed, kMenuTimeoutMs)) {
        return ::testing::AssertionFailure()
               << "the menu stayed open after a click at (" << clickX << ", " << clickY << ")";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// freeglut's own pop-ups on X, or GLUT for Windows' pop-ups under Wine.
::testing::AssertionResult chooseMenuEntry(int mainEntry, int subEntry) {
    ::testing::AssertionResult chosen = currentSetting() == Setting::kWindows
                                            ? chooseWindowsMenuEntry(mainEntry, subEntry)
                                            : chooseFreeglutEntry(mainEntry, subEntry);
    if (chosen) {
        return chosen;
    }
    return ::testing::AssertionFailure()
           << "menu entry " << mainEntry << "/" << subEntry << " not chosen: " << chosen.message();
}

::testing::AssertionResult cancelMenu(int openX, int openY, int clickX, int clickY) {
    if (currentSetting() == Setting::kWindows) {
        return cancelWindowsMenu(openX, openY, clickX, clickY);
    }
    return cancelFreeglutMenu(openX, openY, clickX, clickY);
}
