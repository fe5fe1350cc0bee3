// A whole session of the real game in one window of 1680 x 1050, each frame the
// main loop's body (clear, update, render, swap): the start screen, Right to the
// next course and C (so any finish is a new best), a race driven by the
// autopilot through every ring, the win screen (the track file, the records and
// the best run written), the editor with K (a course generated and proven on a
// worker) and E out of it into a new race. The game has no way back to the
// start screen, so the session ends there.
//
// The clock is simulated: every frame feeds the update 1/60 s, which is all the
// game counts, so the same session plays whatever the machine;
// the figures are wall-clock time of each frame. The render is waited for
// (glFinish) before the swap, so the GPU's (llvmpipe's) work counts as render.
//
// Per screen it prints the frame count, median, p99 and longest frame, and for
// the longest frame what ran in it: the update's phases, the events it handled
// and the files it wrote, the render's passes and the swap; then every frame
// longer than 1.5 times the screen's median, with the same tags.
//
//   bench_SessionBench [start frames] [win frames] [editor frames] [race frame limit]
//       (default 240 240 180 7200; DISPLAY must name an X server)
#include "bench/SessionBench.h"

#include "app/Game.h"
#include "bench/BenchSupport.h"
#include "effects/MyCollision.h"
#include "game/autopilot/Autopilot.h"
#include "game/Controls.h"
#include "platform/DataPaths.h"
#include "platform/PassHook.h"
#include "platform/ConsoleLog.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

namespace pelk::bench {

namespace {

constexpr int kWidth = 1680;
constexpr int kHeight = 1050;

// What the frame update and the render named, in order, with the time each was
// named. Workers step simulations of their own: only the frame thread is heard.
std::vector<std::pair<std::string, double>> marks;
std::thread::id frameThread;

void heard(const char* pass) {
    if (std::this_thread::get_id() != frameThread) return;
    marks.emplace_back(pass, nowMilliseconds());
}

bool isEvent(const std::string& name) { return name.rfind("event ", 0) == 0; }

void printPhases(const char* what, double total, const std::vector<std::pair<std::string, double>>& phases) {
    std::printf("      %s %.2f ms:", what, total);
    for (const auto& phase : phases) {
        if (phase.second >= 0.05) std::printf(" %s %.2f", phase.first.c_str(), phase.second);
    }
    std::printf("\n");
}

}  // namespace

void SessionBench::ScriptKeys::getCursorPos(double& x, double& y) {
    x = kWidth / 2.0;
    y = kHeight / 2.0;
}

SessionBench::SessionBench(GLFWwindow* gameWindow, Game& session, Frames counts)
    : window(gameWindow),
      game(session),
      controls(&session.controller()),
      myCollision(&session.referee()),
      physicsWorld(&session.physics()),
      frames(counts) {}

std::map<std::string, std::filesystem::file_time_type> SessionBench::trackFolderStamps() const {
    std::map<std::string, std::filesystem::file_time_type> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data::trackFolder, error)) {
        found[entry.path().filename().string()] = entry.last_write_time(error);
    }
    return found;
}

std::string SessionBench::screenNow() const {
    if (controls->editor().editMode) return "editor";
    switch (myCollision->rules.state) {
        case GameState::Start: return "start";
        case GameState::Playing: return "race";
        case GameState::Won:
        case GameState::Lost: return "won/lost";
    }
    return "start";
}

void SessionBench::frame() {
    Frame timed;
    marks.clear();
    const double start = nowMilliseconds();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const double cleared = nowMilliseconds();
    // A steady 60 Hz frame.
    game.update(1.0 / 60.0);
    const double updated = nowMilliseconds();
    game.render();
    glFinish();
    const double rendered = nowMilliseconds();
    glfwSwapBuffers(window);
    const double swapped = nowMilliseconds();

    double last = cleared;
    timed.renderPhases.push_back({"clear", cleared - start});
    for (const auto& mark : marks) {
        if (isEvent(mark.first)) {
            timed.tags.push_back(mark.first.substr(6));
            continue;
        }
        std::vector<Phase>& into = mark.second <= updated ? timed.updatePhases : timed.renderPhases;
        if (mark.second > updated && last < updated) {
            if (updated - last >= 0.05) timed.updatePhases.push_back({"rest of update", updated - last});
            last = updated;
        }
        into.push_back({mark.first, mark.second - last});
        last = mark.second;
    }
    if (last < updated) {
        timed.updatePhases.push_back({"rest of update", updated - last});
        last = updated;
    }
    timed.renderPhases.push_back({"rest of render, glFinish", rendered - last});
    timed.update = updated - cleared;
    timed.render = (cleared - start) + (rendered - updated);
    timed.swap = swapped - rendered;
    timed.total = swapped - start;
    timed.screen = screenNow();

    // Files the frame wrote (or replaced) in the course folder.
    std::map<std::string, std::filesystem::file_time_type> now = trackFolderStamps();
    for (const auto& file : now) {
        const auto before = stamps.find(file.first);
        if (before == stamps.end() || before->second != file.second) timed.tags.push_back("wrote " + file.first);
    }
    stamps = std::move(now);

    if (std::find(order.begin(), order.end(), timed.screen) == order.end()) order.push_back(timed.screen);
    played.push_back(std::move(timed));

    ++tick;
}

void SessionBench::press(int key, int gap) {
    keys.held = {key};
    frame();
    keys.held.clear();
    for (int i = 0; i < gap; ++i) frame();
}

bool SessionBench::run() {
    frameThread = std::this_thread::get_id();
    controls->setInput(&keys);
    stamps = trackFolderStamps();
    game.listenToPasses(heard);

    std::ostringstream printed;
    std::streambuf* console = std::cout.rdbuf(printed.rdbuf());
    bool ok = true;
    const auto fail = [&](const char* why) {
        std::fprintf(stderr, "%s\n", why);
        ok = false;
    };

    // The start screen; Right: the next course; C: its best time reset, so the race wins.
    const int gap = 30;
    for (int i = 0; i < std::max(0, frames.start - 2 * (gap + 1)); ++i) frame();
    const std::string firstTrack = controls->race().trackPath;
    press(GLFW_KEY_RIGHT, gap);
    if (controls->race().trackPath == firstTrack) fail("Right did not change the course");
    press(GLFW_KEY_C, gap);

    // The race, driven through every ring.
    Autopilot pilot(physicsWorld, &myCollision->rules);
    controls->setActionSource(&pilot);
    pilot.pressStart();
    int raced = 0;
    do {
        frame();
        ++raced;
    } while (myCollision->rules.state != GameState::Won && myCollision->rules.state != GameState::Lost && raced < frames.raceLimit);
    controls->setActionSource(nullptr);
    if (myCollision->rules.state != GameState::Won) fail("the autopilot's race was not won");

    // The win screen, then the editor: K, a proven course in place, and out with E.
    for (int i = 0; i < frames.won; ++i) frame();
    press(GLFW_KEY_E, frames.editor / 2);
    if (!controls->editor().editMode) fail("E did not open the editor");
    keys.held = {GLFW_KEY_K};
    const double asked = nowMilliseconds();
    while (printed.str().find("course") == std::string::npos && nowMilliseconds() - asked < 120000.0) {
        frame();
        keys.held.clear();
    }
    if (printed.str().find("Generated course") == std::string::npos) fail("K gave no course");
    for (int i = 0; i < frames.editor / 2; ++i) frame();
    press(GLFW_KEY_E, gap);
    if (controls->editor().editMode) fail("E did not leave the editor");

    std::cout.rdbuf(console);
    std::printf("%s", printed.str().c_str());
    game.listenToPasses(nullptr);
    controls->setInput(nullptr);
    return ok;
}

void SessionBench::report() const {
    std::printf("%zu frames in all, simulated clock at 60 Hz; wall-clock ms per frame, load average %.2f\n",
                played.size(), loadAverage());
    for (const std::string& screen : order) {
        std::vector<double> times;
        const Frame* longest = nullptr;
        std::size_t longestAt = 0;
        for (std::size_t i = 0; i < played.size(); ++i) {
            if (played[i].screen != screen) continue;
            times.push_back(played[i].total);
            if (!longest || played[i].total > longest->total) {
                longest = &played[i];
                longestAt = i;
            }
        }
        const double median = quantile(times, 0.5);
        std::printf("%-9s %5zu frames: median %6.2f ms, p99 %6.2f ms, longest %6.2f ms (frame %zu)\n",
                    screen.c_str(), times.size(), median, quantile(times, 0.99), longest->total, longestAt);
        const auto describe = [](const Frame& frame, std::size_t at) {
            std::printf("    frame %zu, %.2f ms = update %.2f + render %.2f + swap %.2f; tags:", at, frame.total,
                        frame.update, frame.render, frame.swap);
            for (const std::string& tag : frame.tags) std::printf(" [%s]", tag.c_str());
            std::printf("\n");
            std::vector<std::pair<std::string, double>> update;
            for (const Phase& phase : frame.updatePhases) update.emplace_back(phase.name, phase.ms);
            std::vector<std::pair<std::string, double>> render;
            for (const Phase& phase : frame.renderPhases) render.emplace_back(phase.name, phase.ms);
            printPhases("update", frame.update, update);
            printPhases("render", frame.render, render);
        };
        std::printf("  longest:\n");
        describe(*longest, longestAt);
        // Every frame past 1.5 times the median, longest first (ten at most).
        std::vector<std::size_t> slow;
        for (std::size_t i = 0; i < played.size(); ++i) {
            if (played[i].screen == screen && played[i].total > 1.5 * median) slow.push_back(i);
        }
        std::sort(slow.begin(), slow.end(),
                  [this](std::size_t a, std::size_t b) { return played[a].total > played[b].total; });
        std::printf("  %zu frames over 1.5 x median (%.2f ms)%s\n", slow.size(), 1.5 * median,
                    slow.size() > 1 ? ", the next longest:" : "");
        for (std::size_t n = 1; n < std::min<std::size_t>(slow.size(), 6); ++n) describe(played[slow[n]], slow[n]);
        // Where the game did something besides rings, one line each.
        std::printf("  frames with events or writes (rings aside):\n");
        for (std::size_t i = 0; i < played.size(); ++i) {
            const Frame& frame = played[i];
            if (frame.screen != screen) continue;
            const bool notable = std::any_of(frame.tags.begin(), frame.tags.end(),
                                             [](const std::string& tag) { return tag != "RingTaken"; });
            if (!notable) continue;
            const auto most = std::max_element(frame.updatePhases.begin(), frame.updatePhases.end(),
                                               [](const Phase& a, const Phase& b) { return a.ms < b.ms; });
            std::printf("    frame %zu, %.2f ms, update %.2f (most: %s %.2f):", i, frame.total, frame.update,
                        most == frame.updatePhases.end() ? "-" : most->name.c_str(),
                        most == frame.updatePhases.end() ? 0.0 : most->ms);
            for (const std::string& tag : frame.tags) std::printf(" [%s]", tag.c_str());
            std::printf("\n");
        }
    }
}

}  // namespace pelk::bench

int main(int argc, char** argv) {
    pelk::bench::SessionBench::Frames frames;
    if (argc > 1) frames.start = std::max(70, std::atoi(argv[1]));
    if (argc > 2) frames.won = std::max(1, std::atoi(argv[2]));
    if (argc > 3) frames.editor = std::max(2, std::atoi(argv[3]));
    if (argc > 4) frames.raceLimit = std::max(1, std::atoi(argv[4]));
    const pelk::WindowSize size = pelk::bench::gameSize;
    GLFWwindow* window = pelk::bench::openHiddenWindow(size.width, size.height);
    if (!window) return 1;
    // Shown, as the player's is: the swap copies to the screen.
    glfwShowWindow(window);
    int status = 0;
    {
        pelk::bench::StagedDirectory stage;
        if (!stage.ok()) return 1;
        // What the start picture says goes to standard output, as in the game.
        pelk::platform::ConsoleLog console;
        const std::unique_ptr<pelk::Game> game = pelk::setupGameBehindStartPicture(window, size, console);
        pelk::bench::SessionBench session(window, *game, frames);
        if (!session.run()) status = 1;
        session.report();
    }
    glfwTerminate();
    return status;
}
