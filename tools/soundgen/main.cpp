// zorvel-soundgen OUTDIR: writes every sound of the data tree into
// OUTDIR/Sounds/. The output depends on nothing but this code, so a re-run
// reproduces the shipped files byte for byte.
#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/WavFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace pelk::soundgen;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR   (OUTDIR is the PELK_Zorvel data tree)\n", argv[0]);
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/Sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    struct Sound {
        const char* name;
        std::vector<double> (*make)();
    };
    const Sound sounds[] = {
        {"roll.wav", makeRollingLoop}, {"chime.wav", makeChime},   {"impact.wav", makeImpact},
        {"fall.wav", makeFall},        {"start.wav", makeStartCue}, {"win.wav", makeWinJingle},
        {"lose.wav", makeLoseJingle},
    };
    int status = 0;
    for (const Sound& sound : sounds) {
        const std::string path = folder + "/" + sound.name;
        if (!writeWav(path, sound.make())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
