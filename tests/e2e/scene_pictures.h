// The pictures scenes leave for the comparison with the browser: the
// folder named by --pictures=DIR, and each scene's final picture and the
// pictures of its turn written there as binary PPM (P6, 8 bits a channel),
// in the bare setting only; and PPM files read back.
#pragma once

#include "tests/e2e/picture.h"

#include <string>
#include <vector>

// Takes --pictures=DIR out of the arguments; false when DIR is empty.
bool readPicturesFolder(int &argc, char **argv);
// True when this run writes pictures: a folder was given, and the setting
// is bare.
bool writingPictures();

// NAME.ppm, and NAME.turn-SS.ppm for step SS (two digits), in the folder.
std::string finalPicturePath(const std::string &scene);
std::string turnPicturePath(const std::string &scene, int step);

std::string encodePpm(const Picture &picture);
// A binary PPM read back (P6, 8 bits a channel, its header's fields apart
// by white space, comments between them); false with error saying what is
// wrong.
bool decodePpm(const std::string &bytes, Picture &picture, std::string &error);
bool readPpmFile(const std::string &path, Picture &picture, std::string &error);
bool writePpmFile(const std::string &path, const Picture &picture);
// Removes what an earlier run left of a scene's pictures.
void removeScenePictures(const std::string &scene);
// Writes the final picture and each picture of the turn that is not
// empty, making the folder if need be.
::testing::AssertionResult writeScenePictures(const std::string &scene, const Picture &finalPicture,
                                              const std::vector<Picture> &turn);
