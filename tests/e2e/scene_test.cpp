// Every scene of tests/scenes/ played in the real program, one case per
// file, named by the file: a fresh program in a 512 x 512 window for each,
// in whichever setting the run is in. A scene that gives ticks has the
// program's timer held by the harness, which the Windows build cannot have.
#include "tests/e2e/live_program.h"
#include "tests/e2e/scene_file.h"
#include "tests/e2e/scene_pictures.h"
#include "tests/e2e/scene_player.h"
#include "tests/e2e/setting.h"

#include <ostream>
#include <string>

namespace {

// Set by the build: the folder of the scene files.
constexpr const char *kScenesFolder = TRIANGLADE_SCENES_DIR;

class SceneTest : public LiveProgramTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(readSceneFile(GetParam(), scene, error)) << error;
        holdTimer = givesTicks(scene);
        if (holdTimer && currentSetting() == Setting::kWindows) {
            GTEST_SKIP() << scene.file
                         << " gives ticks, and the Windows build has GLUT linked into the .exe, where no "
                            "library can be preloaded to hold its timer";
        }
        LiveProgramTest::SetUp();
    }

    Scene scene;
};

TEST_P(SceneTest, Plays) {
    if (writingPictures()) {
        removeScenePictures(scene.name);
    }
    EXPECT_TRUE(playScene(scene));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneTest, ::testing::ValuesIn(sceneFilesIn(kScenesFolder)),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             return sceneNameOf(info.param);
                         });

} // namespace
