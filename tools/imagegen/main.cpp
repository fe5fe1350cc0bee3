// zorvel-imagegen OUTDIR: writes every picture of the data tree into
// OUTDIR/Textures/. zorvel-imagegen --icon FILE [SIZE]: writes only the desktop icon,
// SIZE pixels square (256 by default).
// The output depends on nothing but this code and the fonts, so a re-run
// reproduces the shipped files byte for byte.
#include "tools/imagegen/Pictures.h"

#include <FreeImage.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace pelk::imagegen {

const char* const kMonoBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
const char* const kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSansBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace pelk::imagegen

int main(int argc, char** argv) {
    using namespace pelk::imagegen;
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--icon") {
        const int size = argc == 4 ? std::atoi(argv[3]) : 256;
        if (makeIcon(argv[2], size)) return 0;
        std::fprintf(stderr, "failed to write the icon %s at %s pixels\n", argv[2], argc == 4 ? argv[3] : "256");
        return 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR   (OUTDIR is the PELK_Zorvel data tree)\n"
                             "       %s --icon FILE [SIZE]\n", argv[0], argv[0]);
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/Textures";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    FreeImage_Initialise(FALSE);
    struct Step {
        const char* what;
        bool (*make)(const std::string&);
        std::atomic<bool> failed{false};
    };
    // Slowest first. Every step writes its own files from its own seeds, so the
    // order in which the workers take them does not change a byte.
    Step steps[] = {
        {"screens", makeScreens},   {"sky", makeSkyFaces},
        {"wood", makeWoodPictures}, {"marble", makeMarblePictures},
        {"head", makeHeadPictures}, {"ring and light", makeRingAndLightPictures},
        {"font", makeFontAtlas},    {"particle", makeParticlePicture},
    };
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < std::size(steps); i = next++)
            if (!steps[i].make(folder)) steps[i].failed = true;
    };
    std::thread helper(work);
    work();
    helper.join();
    FreeImage_DeInitialise();

    int status = 0;
    for (const Step& step : steps) {
        if (step.failed) {
            std::fprintf(stderr, "failed to write the %s pictures into %s\n", step.what, folder.c_str());
            status = 1;
        }
    }
    return status;
}
