// The race frame against its floor. The race frame is the game's render in the
// Playing state of the real game (built with the shipped course, chase
// camera on the marble at the start, a trail of about 480 sparks); the floor is
// the full-screen work every race frame must do whatever it shows: the shadow
// map's 2048 x 2048 clear, the scene target's clears, the three blur passes and
// the composite, driven through the same objects with nothing to draw.
// The blur shades only near what glows, so with nothing glowing it shades
// nothing: that floor is the fixed work of today's frame. The three passes
// over the whole window, as they ran before, make the second floor ("whole
// window"), the one the race frame was first measured against.
// Each sample ends with glFinish, so the GPU (llvmpipe here) work is counted;
// race frames and floor frames alternate so a change of load hits both alike.
//
//   bench_FrameBench [frames] [far pieces]     (default 200 and 0; DISPLAY must name an X server)
//
// Far pieces are added to the shipped course on a grid far beyond the view and the
// light's box: with frame times flat in the course's size they change nothing.
//
// With ZORVEL_FRAME_SHOT=file.png it also saves the race frame it timed, so a
// change to a shader or a pass can be compared pixel for pixel.
#include "app/Game.h"
#include "render/FrameView.h"
#include "bench/BenchSupport.h"
#include "effects/GaussBlur.h"
#include "effects/MyCollision.h"
#include "effects/ParticleRenderer.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "game/options/Options.h"
#include "platform/PassHook.h"
#include "scene/Murble.h"
#include "scene/SceneObject.h"
#include "track/Course.h"
#include "track/PieceKinds.h"

#include <glm/gtc/matrix_transform.hpp>

#include <FreeImage.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using pelk::bench::nowMilliseconds;

constexpr int kWidth = 1680;
constexpr int kHeight = 1050;
constexpr float kSixtyHertz = 1.0f / 60.0f;

// The main loop's clear, then the passes that cover every pixel, with no scene.
void floorFrame(pelk::Game& game, bool wholeWindow) {
    static const std::vector<pelk::scene::SceneObject*> noCasters;
    const auto& gaussBlur = game.blur();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.shadows().renderDepthPass(noCasters);
    gaussBlur->clearScene();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gaussBlur->glowTiles.begin(game.frameView().view, game.frameView().projection);  // nothing glows
    gaussBlur->shadeEverywhere = wholeWindow;
    gaussBlur->blur(game.gaussShader());
    gaussBlur->shadeEverywhere = false;
    glEnable(GL_BLEND);
    gaussBlur->composite(game.textureShader());
}

// The main loop's clear and the frame render.
void raceFrame(pelk::Game& game) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.render();
}

struct Samples {
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> mainThread;
};

template <typename Frame>
void timed(Frame frame, Samples& samples) {
    glFinish();
    const double start = nowMilliseconds();
    const double cpuStart = pelk::bench::cpuMilliseconds();
    const double threadStart = pelk::bench::threadCpuMilliseconds();
    frame();
    glFinish();
    samples.wall.push_back(nowMilliseconds() - start);
    samples.cpu.push_back(pelk::bench::cpuMilliseconds() - cpuStart);
    samples.mainThread.push_back(pelk::bench::threadCpuMilliseconds() - threadStart);
}

// Per pass of the race frame: the frame render names each pass as it ends, and
// the listener waits for the GPU there, so each pass is timed alone. Waiting
// breaks the overlap between passes, so these add up to more than a frame.
std::vector<std::string> passOrder;
std::map<std::string, std::vector<double>> passTimes;
std::map<std::string, std::vector<double>> passCpu;
double passStart = 0.0;
double passCpuStart = 0.0;

std::vector<double> glowShare;

void timePass(const pelk::Game& game, const char* pass) {
    const auto& gaussBlur = game.blur();
    if (std::string(pass) == "particles")
        glowShare.push_back(static_cast<double>(gaussBlur->glowTiles.markedTiles(0) +
                                                gaussBlur->glowTiles.markedTiles(1) +
                                                gaussBlur->glowTiles.markedTiles(2)) /
                            (3 * gaussBlur->glowTiles.tileCount()));
    glFinish();
    const double now = nowMilliseconds();
    const double cpuNow = pelk::bench::cpuMilliseconds();
    if (!passTimes.count(pass)) passOrder.emplace_back(pass);
    passTimes[pass].push_back(now - passStart);
    passCpu[pass].push_back(cpuNow - passCpuStart);
    passStart = now;
    passCpuStart = cpuNow;
}

void passBreakdown(pelk::Game& game, int frames) {
    game.listenToPasses([&game](const char* pass) { timePass(game, pass); });
    for (int i = 0; i < frames; ++i) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        passStart = nowMilliseconds();
        passCpuStart = pelk::bench::cpuMilliseconds();
        game.render();
    }
    game.listenToPasses(nullptr);
    std::printf("race frame by pass, median ms (each pass waited for):");
    for (const std::string& pass : passOrder)
        std::printf(" %s %.2f", pass.c_str(), pelk::bench::quantile(passTimes[pass], 0.5));
    std::printf("\nthe same in cpu time of all threads, median ms:");
    for (const std::string& pass : passOrder)
        std::printf(" %s %.2f", pass.c_str(), pelk::bench::quantile(passCpu[pass], 0.5));
    std::printf("\nshare of the window the blur passes shade: median %.3f\n", pelk::bench::quantile(glowShare, 0.5));
}

// The window's pixels after one race frame, as a PNG.
void saveRaceFrame(pelk::Game& game, const char* path) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.render();
    glFinish();
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, rgba.data());
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(rgba.data(), kWidth, kHeight, kWidth * 4, 32, FI_RGBA_RED_MASK,
                                                    FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, false);
    if (!bitmap || !FreeImage_Save(FIF_PNG, bitmap, path, 0)) std::fprintf(stderr, "could not save %s\n", path);
    if (bitmap) FreeImage_Unload(bitmap);
}

// Each graphics setting on its own and the fastest together: the race frame's median
// against the defaults', in wall time and in the cpu time of all the driver's threads
// (on a machine of few cores that is the frame's time). With ZORVEL_FRAME_SHOT_DIR set,
// each setting's race frame is saved there as graphics-<bloom>-<shadows>.png.
void graphicsSettings(pelk::Game& game, int frames) {
    const auto frame = [&game] { raceFrame(game); };
    struct Setting {
        const char* bloom;
        const char* shadows;
        pelk::Options::Bloom bloomValue;
        pelk::Options::Shadows shadowValue;
    };
    using B = pelk::Options::Bloom;
    using S = pelk::Options::Shadows;
    const Setting settings[] = {
        {"full", "full", B::Full, S::Full}, {"half", "full", B::Half, S::Full}, {"off", "full", B::Off, S::Full},
        {"full", "half", B::Full, S::Half}, {"full", "off", B::Full, S::Off},   {"half", "half", B::Half, S::Half},
        {"off", "off", B::Off, S::Off},
    };
    const char* shotFolder = std::getenv("ZORVEL_FRAME_SHOT_DIR");
    double defaultWall = 0.0, defaultCpu = 0.0;
    std::printf("graphics settings, race frame median over %d frames:\n", frames);
    for (const Setting& setting : settings) {
        pelk::Options chosen;
        chosen.bloom = setting.bloomValue;
        chosen.shadows = setting.shadowValue;
        game.chooseGraphics(chosen);
        Samples samples;
        for (int i = 0; i < 5; ++i) timed(frame, samples);
        samples = Samples();
        for (int i = 0; i < frames; ++i) timed(frame, samples);
        const double wall = pelk::bench::quantile(samples.wall, 0.5);
        const double cpu = pelk::bench::quantile(samples.cpu, 0.5);
        if (setting.bloomValue == B::Full && setting.shadowValue == S::Full) {
            defaultWall = wall;
            defaultCpu = cpu;
        }
        std::printf("  bloom %-4s shadows %-4s: %6.2f ms (p95 %6.2f), cpu %6.2f ms; defaults / this: wall %.2f, cpu %.2f\n",
                    setting.bloom, setting.shadows, wall, pelk::bench::quantile(samples.wall, 0.95), cpu,
                    defaultWall / wall, defaultCpu / cpu);
        if (shotFolder) {
            const std::string path =
                std::string(shotFolder) + "/graphics-" + setting.bloom + "-" + setting.shadows + ".png";
            saveRaceFrame(game, path.c_str());
        }
    }
    game.chooseGraphics(pelk::Options{});
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int farPieces = argc > 2 ? std::max(0, std::atoi(argv[2])) : 0;
    GLFWwindow* window = pelk::bench::openHiddenWindow(kWidth, kHeight);
    if (!window) return 1;
    int status = 0;
    {
        pelk::bench::StagedDirectory stage;
        if (!stage.ok()) return 1;
        auto game = std::make_unique<pelk::Game>(window, pelk::WindowSize{kWidth, kHeight});
        pelk::Controls* const controls = &game->controller();
        pelk::bench::StillInput input(kWidth / 2, kHeight / 2);
        controls->setInput(&input);
        if (farPieces > 0) {
            pelk::Course course = controls->course();
            for (int i = 0; i < farPieces; ++i) {
                const glm::vec3 at(400.0f + 14.0f * static_cast<float>(i % 20), 30.0f,
                                   400.0f + 14.0f * static_cast<float>(i / 20));
                course.pieces.push_back({static_cast<pelk::PieceKind>(i % pelk::pieceKindCount),
                                         glm::translate(glm::mat4(1.0f), at)});
            }
            controls->replaceCourse(course);
            std::printf("the shipped course and %d pieces far out of view (%zu pieces)\n", farPieces,
                        course.pieces.size());
        }

        // Enter: the marble at the start, the camera behind it.
        controls->startRace(true);
        game->update(kSixtyHertz);
        // The trail after eight seconds at 60 frames per second: its full length.
        const glm::vec3 marble(game->marble().modelMatrix[3]);
        for (int i = 0; i < 480; ++i) game->trail().simulate(kSixtyHertz, marble);

        if (game->referee().rules.state != pelk::GameState::Playing) {
            std::fprintf(stderr, "the race did not start\n");
            status = 1;
        } else {
            // Shader compilation on first use, caches, the driver's thread pool.
            Samples race;
            Samples floor;
            Samples wholeFloor;
            const auto raceWork = [&game] { raceFrame(*game); };
            const auto fixedWork = [&game] { floorFrame(*game, false); };
            const auto wholeWindowWork = [&game] { floorFrame(*game, true); };
            for (int i = 0; i < 10; ++i) {
                timed(raceWork, race);
                timed(fixedWork, floor);
                timed(wholeWindowWork, wholeFloor);
            }
            race = Samples();
            floor = Samples();
            wholeFloor = Samples();
            const double loadBefore = pelk::bench::loadAverage();
            for (int i = 0; i < frames; ++i) {
                timed(raceWork, race);
                timed(fixedWork, floor);
                timed(wholeWindowWork, wholeFloor);
            }
            if (glGetError() != GL_NO_ERROR) std::fprintf(stderr, "GL error during the frames\n");

            using pelk::bench::quantile;
            const double raceMedian = quantile(race.wall, 0.5);
            const double raceP95 = quantile(race.wall, 0.95);
            const double floorMedian = quantile(floor.wall, 0.5);
            std::printf("%d frames of %dx%d, load average %.2f before, %.2f after\n", frames, kWidth, kHeight,
                        loadBefore, pelk::bench::loadAverage());
            std::printf("race frame min %.2f ms; floor min %.2f ms, p95 %.2f ms\n", quantile(race.wall, 0.0),
                        quantile(floor.wall, 0.0), quantile(floor.wall, 0.95));
            const double raceCpu = quantile(race.cpu, 0.5);
            const double floorCpu = quantile(floor.cpu, 0.5);
            std::printf("cpu time (all driver threads): race frame median %.2f ms; floor %.2f ms; ratio %.2f\n",
                        raceCpu, floorCpu, raceCpu / floorCpu);
            std::printf("of which the game's own thread: race frame %.2f ms, floor %.2f ms\n",
                        quantile(race.mainThread, 0.5), quantile(floor.mainThread, 0.5));
            std::printf("race frame median %.2f ms, p95 %.2f ms; floor %.2f ms; ratio %.2f\n", raceMedian, raceP95,
                        floorMedian, raceMedian / floorMedian);
            const double wholeMedian = quantile(wholeFloor.wall, 0.5);
            std::printf("floor blurring the whole window %.2f ms (cpu %.2f ms); race frame / that floor %.2f\n",
                        wholeMedian, quantile(wholeFloor.cpu, 0.5), raceMedian / wholeMedian);
            passBreakdown(*game, std::max(10, frames / 4));
            if (const char* shot = std::getenv("ZORVEL_FRAME_SHOT")) saveRaceFrame(*game, shot);
            graphicsSettings(*game, std::max(10, frames / 2));
        }
        controls->setInput(nullptr);
        game.reset();
    }
    glfwTerminate();
    return status;
}
