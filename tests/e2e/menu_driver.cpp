// The pop-up menus are found through the window tree rather than guessed:
// each open menu is a viewable "freeglut menu" child of the root. Entries
// are 25 pixels high inside a 2 pixel border; a submenu opens to the right
// of its parent, level with the entry that holds it.
#include "tests/e2e/menu_driver.h"

#include "tests/e2e/picture.h"
#include "tests/e2e/setting.h"
#include "tests/e2e/windows_menu.h"
#include "tests/e2e/x_input.h"
#include "tests/e2e/x_session.h"

#include <X11/Xutil.h>

namespace {

constexpr const char *kMenuTitle = "freeglut menu";
constexpr int kEntryHeight = 25;
constexpr int kMenuBorder = 2;
// Where the menu is opened, in window pixels: near the top-left corner so
// that the menu and a submenu fit inside the smallest window used.
constexpr int kOpenX = 30;
constexpr int kOpenY = 30;
// How far from the window's bottom-right corner a click closes a menu.
constexpr int kCloseInset = 20;
constexpr int kMenuTimeoutMs = 3000;
constexpr int kMaxMenus = 8;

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

// Waits for an open menu at root position (x, y), or for any open menu
// other than exclude when x is negative.
bool waitForMenu(int x, int y, Window exclude, MenuWindow &found) {
    return pollUntil(
        [&] {
            MenuWindow menus[kMaxMenus];
            const int count = openMenus(menus);
            for (int i = 0; i < count; ++i) {
                const bool placed = x < 0 ? menus[i].id != exclude : menus[i].x == x && menus[i].y == y;
                if (placed) {
                    found = menus[i];
                    return true;
                }
            }
            return false;
        },
        kMenuTimeoutMs);
}

// Highlighted means most of the entry's band, inside the border, is white;
// entries not under the pointer are grey, an unpainted menu is black.
bool entryHighlighted(const MenuWindow &menu, int entry) {
    Picture picture;
    if (!capture(menu.id, picture)) {
        return false;
    }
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

// Moves onto the entry's middle, in window pixels, and waits for its highlight.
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
    if (!pollUntil([&] { return entryHighlighted(menu, entry); }, kMenuTimeoutMs)) {
        return ::testing::AssertionFailure() << "entry " << entry << " of the menu at (" << menu.x << ", "
                                             << menu.y << ") never showed highlighted";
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
    if (!waitForMenu(originX + openX, originY + openY, 0, menu)) {
        return ::testing::AssertionFailure()
               << "no menu opened at (" << openX << ", " << openY << ") after a right click";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult tryMenuEntry(int mainEntry, int subEntry) {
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
        if (!waitForMenu(-1, -1, menu.id, submenu)) {
            return ::testing::AssertionFailure() << "no submenu opened from main entry " << mainEntry;
        }
        menu = submenu;
        entry = subEntry;
        step = hoverEntry(menu, entry, pointerX, pointerY);
    }
    if (!step) {
        return step;
    }
    step = pointerIsAt(pointerX, pointerY);
    if (!step || !entryHighlighted(menu, entry)) {
        return ::testing::AssertionFailure()
               << "the entry lost its highlight before the click " << step.message();
    }
    clickButton(kLeftButton);
    if (!pollUntil(menusClosed, kMenuTimeoutMs)) {
        return ::testing::AssertionFailure() << "the menu stayed open after a click on entry " << entry;
    }
    return ::testing::AssertionSuccess();
}

// A press outside the pop-up closes it; the program ignores the release.
void closeMenus() {
    if (menusClosed()) {
        return;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(xDisplay(), programWindow(), &attributes);
    if (clickAt(kLeftButton, attributes.width - kCloseInset, attributes.height - kCloseInset)) {
        pollUntil(menusClosed, kMenuTimeoutMs);
    }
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
    const bool windows = currentSetting() == Setting::kWindows;
    const auto tryEntry = windows ? tryWindowsMenuEntry : tryMenuEntry;
    ::testing::AssertionResult first = tryEntry(mainEntry, subEntry);
    if (first) {
        return first;
    }
    (windows ? closeWindowsPopUps : closeMenus)();
    ::testing::AssertionResult second = tryEntry(mainEntry, subEntry);
    if (second) {
        return second;
    }
    return ::testing::AssertionFailure()
           << "menu entry " << mainEntry << "/" << subEntry << " not chosen: first try: " << first.message()
           << "; second try: " << second.message();
}

::testing::AssertionResult cancelMenu(int openX, int openY, int clickX, int clickY) {
    if (currentSetting() == Setting::kWindows) {
        return cancelWindowsMenu(openX, openY, clickX, clickY);
    }
    return cancelFreeglutMenu(openX, openY, clickX, clickY);
}
