// Writing PPM files: a short text header, then each pixel's red, green and
// blue bytes, row by row from the top.
#include "tests/e2e/scene_pictures.h"

#include "tests/e2e/command_line.h"
#include "tests/e2e/rotation_marker.h"
#include "tests/e2e/setting.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// The equals sign is part of the flag, so what follows it is the folder.
constexpr const char *kPicturesFlag = "--pictures=";

// Empty until readPicturesFolder has set it, which stands for a run that writes no pictures. Every
// path below is built from it, so the arguments must be read first.
std::string folder;

bool writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, so the state is read only afterwards; a disk that
    // fills up at the end would otherwise go unnoticed.
    file.close();
    return !file.fail();
}

} // namespace

bool readPicturesFolder(int &argc, char **argv) { return takeFlag(argc, argv, kPicturesFlag, folder); }

bool writingPictures() { return !folder.empty() && currentSetting() == Setting::kBare; }

std::string finalPicturePath(const std::string &scene) { return folder + "/" + scene + ".ppm"; }

std::string turnPicturePath(const std::string &scene, int step) {
    // Room for two digits and the closing zero, which fits steps 0 to 99; snprintf would cut a
    // longer number short.
    char digits[3];
    (void)std::snprintf(digits, sizeof digits, "%02d", step);
    return folder + "/" + scene + ".turn-" + digits + ".ppm";
}

std::string encodePpm(const Picture &picture) {
    std::string bytes =
        "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    bytes.reserve(bytes.size() + picture.pixels.size() * 3);
    for (const std::uint32_t pixel : picture.pixels) {
        // A pixel is 0xRRGGBB, so 0x123456 gives the bytes 12, 34, 56; bits above the low 24 are
        // dropped.
        bytes += static_cast<char>((pixel >> 16U) & 0xFFU);
        bytes += static_cast<char>((pixel >> 8U) & 0xFFU);
        bytes += static_cast<char>(pixel & 0xFFU);
    }
    return bytes;
}

void removeScenePictures(const std::string &scene) {
    // A picture that was never written is no error, and this form of remove reports failures here
    // rather than throwing.
    std::error_code ignored;
    std::filesystem::remove(finalPicturePath(scene), ignored);
    for (int step = 0; step < kStepsPerTurn; ++step) {
        std::filesystem::remove(turnPicturePath(scene, step), ignored);
    }
}

::testing::AssertionResult writeScenePictures(const std::string &scene, const Picture &finalPicture,
                                              const std::vector<Picture> &turn) {
    std::error_code problem;
    std::filesystem::create_directories(folder, problem);
    if (problem) {
        return ::testing::AssertionFailure() << "cannot make " << folder << ": " << problem.message();
    }
    for (std::size_t step = 0; step < turn.size(); ++step) {
        const std::string path = turnPicturePath(scene, static_cast<int>(step));
        // An empty picture is skipped but keeps its place: the index is the step, so the other
        // files' numbers do not shift.
        if (!turn[step].pixels.empty() && !writeFile(path, encodePpm(turn[step]))) {
            return ::testing::AssertionFailure() << "cannot write " << path;
        }
    }
    if (!writeFile(finalPicturePath(scene), encodePpm(finalPicture))) {
        return ::testing::AssertionFailure() << "cannot write " << finalPicturePath(scene);
    }
    return ::testing::AssertionSuccess();
}
