#pragma once
// A whole scripted session of the real game, frame by frame: what each screen's
// frames cost and what ran in the longest of them.
#include "game/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct GLFWwindow;

namespace pelk {
class Controls;
class Game;
class MyCollision;
class PhysicsWorld;
}  // namespace pelk

namespace pelk::bench {

class SessionBench {
public:
    struct Frames {
        int start = 240;    // start screen, before and between its keys
        int raceLimit = 60 * 120;  // the autopilot's race gives up after these
        int won = 240;      // win (or lose) screen
        int editor = 180;   // editor frames around K, besides those waiting for the course
    };

    // Plays game, shown in window.
    SessionBench(GLFWwindow* window, Game& game, Frames frames);
    // Plays the session; false when it did not go as scripted (said on stderr).
    bool run();
    void report() const;

private:
    // The keys the script holds; the cursor rests mid-window.
    class ScriptKeys : public Input {
    public:
        KeyFrame keys() override { return KeyFrame::of(held, std::set<int>{}); }
        void getCursorPos(double& x, double& y) override;
        void setCursorPos(double, double) override {}
        std::set<int> held;
    };

    struct Phase {
        std::string name;
        double ms = 0.0;
    };
    struct Frame {
        std::string screen;
        double total = 0.0;
        double update = 0.0;
        double render = 0.0;
        double swap = 0.0;
        std::vector<Phase> updatePhases;
        std::vector<Phase> renderPhases;
        std::vector<std::string> tags;  // events and files written
    };

    // One pass of the main loop's body, timed and tagged.
    void frame();
    // Holds key for one frame, then lets go for gap frames.
    void press(int key, int gap);
    std::string screenNow() const;
    std::map<std::string, std::filesystem::file_time_type> trackFolderStamps() const;

    GLFWwindow* window;
    Game& game;
    Controls* const controls;
    MyCollision* const myCollision;
    PhysicsWorld* const physicsWorld;
    Frames frames;
    ScriptKeys keys;
    int tick = 0;
    std::map<std::string, std::filesystem::file_time_type> stamps;
    std::vector<Frame> played;
    std::vector<std::string> order;  // screens in the order first seen

};

}  // namespace pelk::bench
