// The end-to-end binary's entry: gtest's own options, and the setting the
// scenarios run in (bare when none is given, as when ctest lists the tests).
#include "tests/e2e/setting.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!readSetting(argc, argv)) {
        (void)std::fprintf(stderr, "usage: e2e_tests [gtest options] [--setting=bare|desktop|windows]\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
