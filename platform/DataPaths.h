#pragma once
// Where the game finds its data tree: relative to the working folder, always.
#include <string>

namespace pelk::data {

// The data tree itself: beside it, a run from the staged tree keeps the player's options.
inline constexpr const char* dataFolder = "PELK_Zorvel";
inline constexpr const char* shaderFolder = "PELK_Zorvel/Shader/";
inline constexpr const char* textureFolder = "PELK_Zorvel/Textures/";
inline constexpr const char* objectFolder = "PELK_Zorvel/Objects/V2/";
inline constexpr const char* trackFile = "PELK_Zorvel/Tracks/1.track";
// The player's folder: the course set's catalogue, its track files, ghosts and records.
inline constexpr const char* trackFolder = "PELK_Zorvel/Tracks";
inline constexpr const char* ghostFile = "PELK_Zorvel/Tracks/1.ghost";
inline constexpr const char* soundFolder = "PELK_Zorvel/Sounds/";
inline constexpr const char* musicFolder = "PELK_Zorvel/Music/";

inline std::string shader(const std::string& name) { return shaderFolder + name; }
inline std::string texture(const std::string& name) { return textureFolder + name; }
inline std::string object(const std::string& name) { return objectFolder + name; }

}  // namespace pelk::data
