// Where the scenarios run: the Linux program in a bare X server, the Linux
// program under a window manager, or the Windows build under Wine. The test
// binary takes it from its command line (--setting=bare|desktop|windows),
// so the same scenarios serve all three.
#pragma once

enum class Setting { kBare, kDesktop, kWindows };

Setting currentSetting();
const char *settingName(Setting setting);
// Takes --setting=NAME out of the arguments; false when NAME is unknown.
bool readSetting(int &argc, char **argv);
