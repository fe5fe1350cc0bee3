// How memory and setup time grow with the course: courses of 20, 100 and 300
// pieces (the four kinds in turn, on a grid so none overlap) with rings in the
// shipped course's proportion (16 to 19 pieces), written with the game's own
// course writer. Each size is set up in a fresh child process under a hidden
// window; the child reports its resident memory after setup (VmRSS) and the
// setup's wall time. The cost of one more piece (with its share of rings) is
// the difference between 300 and 20 over 280.
//
//   bench_CourseScaleBench [runs]     (default 3 per size; DISPLAY must name an X server)
#include "app/Game.h"
#include "bench/BenchSupport.h"
#include "platform/DataPaths.h"
#include "track/PieceKinds.h"
#include "track/TrackFile.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Figures {
    double setupMs = 0.0;
    double residentKb = 0.0;
};

int ringsFor(int pieces) { return pieces * 16 / 19; }

// Pieces on a 20-wide grid 14 apart (longer than any piece); a ring above every few.
std::string courseText(int pieces) {
    std::vector<pelk::TrackElement> elements;
    std::vector<glm::mat4> rings;
    const int ringCount = ringsFor(pieces);
    for (int i = 0; i < pieces; ++i) {
        const glm::vec3 at(14.0f * static_cast<float>(i % 20), 60.0f - 0.5f * static_cast<float>(i / 20),
                           14.0f * static_cast<float>(i / 20));
        elements.push_back({pelk::pieceKinds[i % pelk::pieceKindCount].keyword, glm::translate(glm::mat4(1.0f), at)});
    }
    for (int i = 0; i < ringCount; ++i) {
        const glm::mat4& piece = elements[static_cast<std::size_t>(i) * static_cast<std::size_t>(pieces) /
                                          static_cast<std::size_t>(ringCount)]
                                     .matrix;
        rings.push_back(glm::translate(piece, glm::vec3(0.0f, 1.0f, 4.0f)));
    }
    return pelk::formatTrack(elements, rings, 0.0);
}

double residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6);
    }
    return 0.0;
}

// One setup, timed, and the memory it leaves resident. No teardown: the child
// ends right after and only the figures matter.
Figures setUp(GLFWwindow* window) {
    Figures figures;
    glFinish();
    const double start = pelk::bench::nowMilliseconds();
    // Never released: the child's end takes it with everything else.
    static_cast<void>(new pelk::Game(window, pelk::bench::gameSize));
    glFinish();
    figures.setupMs = pelk::bench::nowMilliseconds() - start;
    figures.residentKb = residentKilobytes();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    pelk::bench::StagedDirectory stage;
    if (!stage.ok()) return 1;

    const int sizes[] = {20, 100, 300};
    Figures medians[3];
    const double loadBefore = pelk::bench::loadAverage();
    for (int s = 0; s < 3; ++s) {
        if (!pelk::writeFileAtomically(pelk::data::trackFile, courseText(sizes[s]))) {
            std::fprintf(stderr, "cannot write %s\n", pelk::data::trackFile);
            return 1;
        }
        std::vector<double> times;
        std::vector<double> resident;
        for (int run = 0; run < runs; ++run) {
            Figures figures;
            if (!pelk::bench::measureInChild(figures, setUp)) {
                std::fprintf(stderr, "%d pieces: run %d failed\n", sizes[s], run + 1);
                return 1;
            }
            times.push_back(figures.setupMs);
            resident.push_back(figures.residentKb);
        }
        medians[s].setupMs = pelk::bench::quantile(times, 0.5);
        medians[s].residentKb = pelk::bench::quantile(resident, 0.5);
        std::printf("%3d pieces, %3d rings: setup median %.1f ms (min %.1f), resident %.1f MB\n", sizes[s],
                    ringsFor(sizes[s]), medians[s].setupMs, pelk::bench::quantile(times, 0.0),
                    medians[s].residentKb / 1024.0);
        std::fflush(stdout);
    }
    const double further = 300.0 - 20.0;
    std::printf("%d runs per size, load average %.2f before, %.2f after\n", runs, loadBefore,
                pelk::bench::loadAverage());
    std::printf("per further piece (with its rings): %.1f KB resident, %.3f ms setup\n",
                (medians[2].residentKb - medians[0].residentKb) / further,
                (medians[2].setupMs - medians[0].setupMs) / further);
    return 0;
}
