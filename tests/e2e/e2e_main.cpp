// The end-to-end binary's entry: gtest's own options, the setting the
// scenarios run in (bare when none is given, as when ctest lists the tests),
// the folder the scenes write their pictures to, if any, the folder of
// drawings to play, if any, and the folder of programs to build and run, if
// any.
#include "tests/e2e/drawing_folder.h"
#include "tests/e2e/program_folder.h"
#include "tests/e2e/scene_pictures.h"
#include "tests/e2e/setting.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!readSetting(argc, argv) || !readPicturesFolder(argc, argv) || !readDrawingsFolder(argc, argv) ||
        !readProgramsFolder(argc, argv)) {
        (void)std::fprintf(stderr,
                           "usage: e2e_tests [gtest options] [--setting=bare|desktop|windows] "
                           "[--pictures=DIR] [--drawings=DIR] [--programs=DIR [--channel-tolerance=N]]\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
