// The desktop program's picture of every drawing in the folder named by
// --drawings=DIR: each played in a fresh server and program in the bare
// setting, with the program's timer held, since a drawing's ticks are
// exactly the ones the page's program had, and its final picture written as
// NAME.ppm to the --pictures folder. The case does nothing without the flag
// (the suite's own registrations leave it out).
#include "tests/e2e/drawing_folder.h"
#include "tests/e2e/scene_file.h"
#include "tests/e2e/scene_pictures.h"
#include "tests/e2e/scene_player.h"
#include "tests/e2e/setting.h"
#include "tests/e2e/x_session.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

::testing::AssertionResult playInFreshProgram(const Scene &drawing) {
    ::testing::AssertionResult step = startServer();
    if (step) {
        step = startProgram(true);
    }
    if (step) {
        step = playScene(drawing);
    }
    if (step && !programRunning()) {
        step = ::testing::AssertionFailure() << "the program ended during the drawing";
    }
    stopAll();
    return step;
}

::testing::AssertionResult playDrawing(const std::string &file) {
    Scene drawing;
    std::string error;
    if (!readSceneFile(file, drawing, error) || !checkDrawing(drawing, error)) {
        return ::testing::AssertionFailure() << error;
    }
    removeScenePictures(drawing.name);
    ::testing::AssertionResult played = playInFreshProgram(drawing);
    return played ? played : played << " (" << file << ")";
}

TEST(DrawingFilesTest, PlaysEveryDrawingOfTheFolder) {
    const std::string &folder = drawingsFolder();
    if (folder.empty()) {
        GTEST_SKIP() << "no --drawings=DIR given";
    }
    ASSERT_EQ(currentSetting(), Setting::kBare) << "drawings are played in the bare setting";
    ASSERT_TRUE(writingPictures()) << "no --pictures=DIR given for the pictures of " << folder;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << "the drawings' folder " << folder << " is missing";
    const std::vector<std::string> files = sceneFilesIn(folder);
    ASSERT_FALSE(files.empty()) << "no drawing (*.scene) in " << folder;
    for (const std::string &file : files) {
        EXPECT_TRUE(playDrawing(file));
    }
}

} // namespace
