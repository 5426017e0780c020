// The programs of the folder named by --programs=DIR draw what they must:
// each NAME.c there (a program the page's C writer wrote) built as a
// learner builds it, with the desktop's C compiler and every warning an
// error, started in a fresh server in the bare setting, and its window held
// to NAME.ppm, pixel for pixel (each channel within --channel-tolerance,
// 0 unless given); then, when NAME.second.ppm is there, the
// window resized to that picture's size and held to it. Each picture is
// polled until it is the same, for as long as only a hang takes; one that
// is not is written beside the one expected (NAME.seen.ppm,
// NAME.second.seen.ppm), and the failure says how many pixels differ and
// where. The case fails on an empty or missing folder and does nothing
// without the flag (the suite's own registrations leave it out).
#include "tests/e2e/picture.h"
#include "tests/e2e/program_folder.h"
#include "tests/e2e/scene_pictures.h"
#include "tests/e2e/setting.h"
#include "tests/e2e/x_session.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

// freeglut draws a window again when it is exposed; Mesa may draw the first
// frame after a resize into the buffer of the old size, so a picture not yet
// right is exposed again now and then until it is.
constexpr int kExposeEveryMs = 1000;
constexpr int kMostReported = 8;

// Runs a command to its end; its output (both streams) in output, its exit
// status returned (-1 when it could not run).
int runCommand(const std::vector<std::string> &command, std::string &output) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> words = command;
    std::vector<char *> argv;
    argv.reserve(words.size() + 1);
    for (std::string &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The desktop's build of a program, as its header tells a learner, with
// every warning an error and the compiler silent.
::testing::AssertionResult buildProgram(const std::string &source, const std::string &binary) {
    std::string output;
    const int status = runCommand({"cc", "-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", source,
                                   "-lglut", "-lGL", "-o", binary},
                                  output);
    if (status != 0 || !output.empty()) {
        return ::testing::AssertionFailure() << "cc " << source << " ended with status " << status << ":\n"
                                             << output;
    }
    return ::testing::AssertionSuccess();
}

std::string hexColor(std::uint32_t color) {
    std::ostringstream text;
    text << '#' << std::hex << std::uppercase << std::setfill('0') << std::setw(6) << color;
    return text.str();
}

// How a picture differs from the one expected: its size, or how many
// pixels, the box around them and the first of them.
// Each channel within the tolerance given (0: the same colour).
bool sameColour(std::uint32_t seen, std::uint32_t expected) {
    const auto near = [&](int shift) {
        const int a = static_cast<int>((seen >> shift) & 0xFFU);
        const int b = static_cast<int>((expected >> shift) & 0xFFU);
        return std::abs(a - b) <= channelTolerance();
    };
    return near(0) && near(8) && near(16);
}

std::string differences(const Picture &seen, const Picture &expected) {
    if (seen.width != expected.width || seen.height != expected.height) {
        return "the window is " + std::to_string(seen.width) + "x" + std::to_string(seen.height) +
               ", the picture " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
    }
    int count = 0;
    int left = seen.width;
    int top = seen.height;
    int right = -1;
    int bottom = -1;
    std::string first;
    for (int y = 0; y < seen.height; ++y) {
        for (int x = 0; x < seen.width; ++x) {
            if (sameColour(seen.at(x, y), expected.at(x, y))) {
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            if (++count <= kMostReported) {
                first += "\n  pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
                         hexColor(expected.at(x, y)) + ", saw " + hexColor(seen.at(x, y));
            }
        }
    }
    if (count == 0) {
        return "";
    }
    return std::to_string(count) + " pixels differ, within x " + std::to_string(left) + ".." +
           std::to_string(right) + ", y " + std::to_string(top) + ".." + std::to_string(bottom) +
           ", among them:" + first;
}

// Polls the window until it shows exactly the picture expected; the last
// one seen is written to seenPath when it never does.
::testing::AssertionResult waitForPicture(const Picture &expected, const std::string &seenPath) {
    Picture seen;
    std::string problem = "the window could not be read";
    auto exposed = std::chrono::steady_clock::now();
    const bool same = pollUntil(
        [&] {
            if (!programRunning()) {
                problem = "the program is no longer running";
                return true;
            }
            if (!capture(programWindow(), seen)) {
                return false;
            }
            problem = differences(seen, expected);
            if (!problem.empty() &&
                std::chrono::steady_clock::now() - exposed > std::chrono::milliseconds(kExposeEveryMs)) {
                exposeProgramWindow();
                exposed = std::chrono::steady_clock::now();
            }
            return problem.empty();
        },
        kStateTimeoutMs);
    if (same && problem.empty()) {
        return ::testing::AssertionSuccess();
    }
    if (!seen.pixels.empty() && !writePpmFile(seenPath, seen)) {
        problem += " (and " + seenPath + " could not be written)";
    }
    return ::testing::AssertionFailure() << problem << (seen.pixels.empty() ? "" : "\n  seen: " + seenPath);
}

// The program's pictures, the first and, when there is one, the second.
struct Pictures {
    Picture first;
    Picture second;
    bool hasSecond = false;
};

::testing::AssertionResult readPictures(const std::string &stem, Pictures &pictures) {
    std::string error;
    if (!readPpmFile(stem + ".ppm", pictures.first, error)) {
        return ::testing::AssertionFailure() << stem << ".ppm: " << error;
    }
    pictures.hasSecond = std::filesystem::exists(stem + ".second.ppm");
    if (pictures.hasSecond && !readPpmFile(stem + ".second.ppm", pictures.second, error)) {
        return ::testing::AssertionFailure() << stem << ".second.ppm: " << error;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult drawsItsPictures(const std::string &binary, const std::string &stem,
                                            const Pictures &pictures) {
    ::testing::AssertionResult step = startServer();
    if (step) {
        step = startProgramFile(binary);
    }
    if (step) {
        step = waitForPicture(pictures.first, stem + ".seen.ppm");
        step = step ? step : step << " (its first picture, " << stem << ".ppm)";
    }
    if (step && pictures.hasSecond) {
        step = resizeProgramWindow(pictures.second.width, pictures.second.height);
        if (step) {
            step = waitForPicture(pictures.second, stem + ".second.seen.ppm");
        }
        step = step ? step : step << " (resized, " << stem << ".second.ppm)";
    }
    stopAll();
    return step;
}

::testing::AssertionResult checkProgram(const std::string &source) {
    const std::string stem = source.substr(0, source.size() - 2);
    std::filesystem::remove(stem + ".seen.ppm");
    std::filesystem::remove(stem + ".second.seen.ppm");
    Pictures pictures;
    ::testing::AssertionResult step = readPictures(stem, pictures);
    if (step) {
        step = buildProgram(source, stem);
    }
    if (step) {
        step = drawsItsPictures(stem, stem, pictures);
    }
    return step ? step : step << "\n  (" << source << ")";
}

TEST(ProgramFilesTest, DrawsEveryProgramOfTheFolder) {
    const std::string &folder = programsFolder();
    if (folder.empty()) {
        GTEST_SKIP() << "no --programs=DIR given";
    }
    ASSERT_EQ(currentSetting(), Setting::kBare) << "programs are run in the bare setting";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << "the programs' folder " << folder << " is missing";
    std::vector<std::string> sources;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".c") {
            sources.push_back(entry.path().string());
        }
    }
    std::sort(sources.begin(), sources.end());
    ASSERT_FALSE(sources.empty()) << "no program (*.c) in " << folder;
    for (const std::string &source : sources) {
        EXPECT_TRUE(checkProgram(source));
    }
}

} // namespace
