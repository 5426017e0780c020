// The setting of this run, read once from the command line.
#include "tests/e2e/setting.h"

#include <cstring>

namespace {

// Keeps one process-wide setting, bare until readSetting meets a flag, and turns names into values
// and back through a single table. readSetting has to run before currentSetting is asked, or the
// caller gets the default.
constexpr const char *kSettingFlag = "--setting=";

struct SettingName {
    Setting setting;
    const char *name;
};

constexpr SettingName kSettingNames[] = {
    {Setting::kBare, "bare"},
    {Setting::kDesktop, "desktop"},
    {Setting::kWindows, "windows"},
};

Setting setting = Setting::kBare;

bool settingNamed(const char *name, Setting &found) {
    for (const SettingName &row : kSettingNames) {
        if (std::strcmp(row.name, name) == 0) {
            found = row.setting;
            return true;
        }
    }
    return false;
}

} // namespace

Setting currentSetting() { return setting; }

const char *settingName(Setting wanted) {
    for (const SettingName &row : kSettingNames) {
        if (row.setting == wanted) {
            return row.name;
        }
    }
    return "unknown";
}

// Compacts argv in place: {prog, --setting=desktop, -v} becomes {prog, -v, null} with argc 2. A
// later flag overrides an earlier one, but after an unknown name the && stops further lookups, so
// later flags are removed without being applied.
bool readSetting(int &argc, char **argv) {
    const std::size_t flagLength = std::strlen(kSettingFlag);
    int kept = 1;
    bool known = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kSettingFlag, flagLength) == 0) {
            known = known && settingNamed(argv[i] + flagLength, setting);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return known;
}
