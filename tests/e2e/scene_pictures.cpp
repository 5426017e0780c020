// Writing PPM files: a short text header, then each pixel's red, green and
// blue bytes, row by row from the top.
#include "tests/e2e/scene_pictures.h"

#include "tests/e2e/command_line.h"
#include "tests/e2e/rotation_marker.h"
#include "tests/e2e/setting.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

// Turns pictures into PPM bytes and back, and names, removes and writes the files a scene leaves
// behind. The folder taken from the command line is the one piece of shared state: the path
// helpers build on it, so it must be set before they are used. Writing encodes the whole picture
// in memory and then writes it in one go, and reading loads the whole file before decoding it. The
// decoder checks the header and the exact length before it changes the caller's picture.
constexpr const char *kPicturesFlag = "--pictures=";

std::string folder;

// Closing flushes what is still buffered, so the state is tested only afterwards. That one test
// covers a failed open, a failed write and a failed flush.
bool writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

} // namespace

bool readPicturesFolder(int &argc, char **argv) { return takeFlag(argc, argv, kPicturesFlag, folder); }

bool writingPictures() { return !folder.empty() && currentSetting() == Setting::kBare; }

std::string finalPicturePath(const std::string &scene) { return folder + "/" + scene + ".ppm"; }

std::string turnPicturePath(const std::string &scene, int step) {
    // Room for two digits and the terminating zero: step 7 gives "07", which keeps the files in
    // turn order when sorted by name. Steps must stay below 100, as a third digit would be cut
    // off.
    char digits[3];
    (void)std::snprintf(digits, sizeof digits, "%02d", step);
    return folder + "/" + scene + ".turn-" + digits + ".ppm";
}

std::string encodePpm(const Picture &picture) {
    std::string bytes =
        "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    bytes.reserve(bytes.size() + picture.pixels.size() * 3);
    for (const std::uint32_t pixel : picture.pixels) {
        // A pixel is 0xRRGGBB, so 0x123456 is written as the bytes 12, 34 and 56 in hex. Bits
        // above the lowest 24 are dropped.
        bytes += static_cast<char>((pixel >> 16U) & 0xFFU);
        bytes += static_cast<char>((pixel >> 8U) & 0xFFU);
        bytes += static_cast<char>(pixel & 0xFFU);
    }
    return bytes;
}

bool decodePpm(const std::string &bytes, Picture &picture, std::string &error) {
    // The read position is shared with the lambda below, so each call to it continues where the
    // last one stopped.
    std::size_t at = 0;
    // The header's next field: a run of digits (or the magic) after white
    // space and comments.
    const auto field = [&]() {
        while (at < bytes.size() &&
               (std::isspace(static_cast<unsigned char>(bytes[at])) != 0 || bytes[at] == '#')) {
            // A comment is skipped up to its newline, which the next pass takes as white space.
            at = bytes[at] == '#' ? bytes.find('\n', at) : at + 1;
        }
        const std::size_t start = at;
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])) == 0) {
            ++at;
        }
        return bytes.substr(start, at - start);
    };
    const auto count = [](const std::string &text) {
        // At most five digits reach stoi, so it can neither overflow nor throw. Anything else, a
        // sign included, becomes 0, which the header check refuses.
        return !text.empty() && text.size() <= 5 &&
                       std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })
                   ? std::stoi(text)
                   : 0;
    };
    const std::string magic = field();
    const int width = count(field());
    const int height = count(field());
    const std::string depth = field();
    // The last condition demands a byte after the depth. It also keeps the unsigned subtraction
    // below from wrapping round.
    if (magic != "P6" || width <= 0 || height <= 0 || depth != "255" || at >= bytes.size()) {
        error = "not a binary PPM of 8 bits a channel";
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(width) * height;
    // One white space byte ends the header and the rest must be pixels: a 2 x 1 picture needs
    // exactly 6 bytes, so 5 or 7 are refused.
    if (bytes.size() - at - 1 != size * 3) {
        error = "a PPM of " + std::to_string(width) + "x" + std::to_string(height) + " pixels holds " +
                std::to_string(bytes.size() - at - 1) + " bytes of them";
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size);
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t rgb = at + 1 + 3 * i;
        picture.pixels[i] = byte(rgb) << 16U | byte(rgb + 1) << 8U | byte(rgb + 2);
    }
    return true;
}

bool readPpmFile(const std::string &path, Picture &picture, std::string &error) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly and leave its state alone, so this catches a
    // file that did not open. An empty file passes and is refused by the decoder.
    if (!file.good() && !file.eof()) {
        error = "cannot read it";
        return false;
    }
    return decodePpm(bytes, picture, error);
}

bool writePpmFile(const std::string &path, const Picture &picture) {
    return writeFile(path, encodePpm(picture));
}

void removeScenePictures(const std::string &scene) {
    std::error_code ignored;
    // With an error code, remove does not throw, and a file that is not there is no error, so a
    // first run passes through quietly.
    std::filesystem::remove(finalPicturePath(scene), ignored);
    for (int step = 0; step < kStepsPerTurn; ++step) {
        std::filesystem::remove(turnPicturePath(scene, step), ignored);
    }
}

::testing::AssertionResult writeScenePictures(const std::string &scene, const Picture &finalPicture,
                                              const std::vector<Picture> &turn) {
    std::error_code problem;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, problem);
    if (problem) {
        return ::testing::AssertionFailure() << "cannot make " << folder << ": " << problem.message();
    }
    for (std::size_t step = 0; step < turn.size(); ++step) {
        const std::string path = turnPicturePath(scene, static_cast<int>(step));
        // The index is the step number, so an empty picture is skipped without renumbering those
        // after it.
        if (!turn[step].pixels.empty() && !writeFile(path, encodePpm(turn[step]))) {
            return ::testing::AssertionFailure() << "cannot write " << path;
        }
    }
    // The final picture goes last, so a failure among the turn's pictures returns before it is
    // written.
    if (!writeFile(finalPicturePath(scene), encodePpm(finalPicture))) {
        return ::testing::AssertionFailure() << "cannot write " << finalPicturePath(scene);
    }
    return ::testing::AssertionSuccess();
}
