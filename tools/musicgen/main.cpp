// zorvel-musicgen OUTDIR: writes the game's music into OUTDIR/Music/ as Ogg
// Vorbis loops. The output depends on nothing but this code (and the Vorbis
// encoder of the system's libsndfile), so a re-run reproduces the shipped files
// byte for byte.
#include "tools/musicgen/OggFile.h"
#include "tools/musicgen/Tunes.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    using namespace pelk::musicgen;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR   (OUTDIR is the PELK_Zorvel data tree)\n", argv[0]);
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/Music";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    struct Tune {
        const char* name;
        StereoLoop (*make)();
    };
    const Tune tunes[] = {{"menu.ogg", makeMenuLoop}, {"race.ogg", makeRaceLoop}};
    int status = 0;
    for (const Tune& tune : tunes) {
        const std::string path = folder + "/" + tune.name;
        const StereoLoop loop = tune.make();
        // Low quality is plenty for soft synthetic tones at 22 kHz and keeps each file small.
        const std::string why = writeOgg(path, loop.left, loop.right, 0.1);
        if (!why.empty()) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), why.c_str());
            status = 1;
        }
    }
    return status;
}
