#pragma once
// The picture generators. Each writes its files into the given folder (the
// data tree's Textures/) and returns false when a file could not be written.
#include <glm/glm.hpp>

#include <string>

namespace pelk::imagegen {

bool makeWoodPictures(const std::string& folder);
bool makeMarblePictures(const std::string& folder);
bool makeHeadPictures(const std::string& folder);
bool makeRingAndLightPictures(const std::string& folder);
bool makeParticlePicture(const std::string& folder);
bool makeFontAtlas(const std::string& folder);
bool makeScreens(const std::string& folder);
bool makeSkyFaces(const std::string& folder);
// The desktop icon, size x size (16 to 1024; 256 by default), written to the given file
// (it is no part of the data tree).
bool makeIcon(const std::string& path, int size = 256);

// The marble's colour at a point of the unit sphere (shared with the screens,
// which paint the same marble).
glm::vec3 marbleColour(const glm::vec3& unitPoint);
// The head's colour at picture coordinates (u right, v down from the top row).
glm::vec3 headColour(float u, float v);
// The wood's colour at texel coordinates of the 512-texel tile (any real value; it repeats).
glm::vec3 woodColour(float x, float y);

// Fonts come from fonts-dejavu-core.
extern const char* const kMonoBoldFont;
extern const char* const kSansFont;
extern const char* const kSansBoldFont;

}  // namespace pelk::imagegen
