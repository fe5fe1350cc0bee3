#pragma once
#include "app/FramePacer.h"
#include "game/input/Action.h"
#include "game/race/GameEvent.h"
#include "game/race/RaceRules.h"
#include "game/input/KeyFrame.h"
#include "game/options/Options.h"
#include "platform/WindowSize.h"
#include "track/DrawnCourse.h"

#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;

namespace pelk {

class AssetCache;
class SceneAssets;
class ShaderProgram;
class PhysicsWorld;
class MarbleContacts;
class ShadowMap;
class GaussBlur;
class MyCollision;
class TextRenderer;
class SkyBox;
class Controls;
class Rotationposition;
class Simulation;
class ViewFrustum;
class CourseGenerationJob;
class AuthorGhostJob;
class GlCourseLooks;
class GlfwInput;
class GlfwGamepadInput;
class CourseSet;
class PlayerOptions;
class OptionsScreen;
class FileWriteJob;
class NewCourseSaver;
namespace coursegen {
class DayCourseJob;
}  // namespace coursegen
namespace scene {
class Murble;
class Light;
class ParticleRenderer;
}  // namespace scene
namespace audio {
class SoundEvents;
}  // namespace audio
namespace ghost {
class Ghost;
}  // namespace ghost
namespace replay {
class BestReplay;
class ReplayRecorder;
class ReplayViewer;
}  // namespace replay
namespace platform {
class ConsoleLog;
class Log;
class FolderLock;
}  // namespace platform

// Everything the game builds at setup, owned here and nowhere else. The members are
// declared in the order they are built: each receives what it uses from those above
// it, and the destructor releases them in the reverse order. The process-wide names
// the rest of the game knows these by (Globals.h) are borrowed views of these members,
// set as each member is built and cleared when the game goes.
class Game {
public:
    // Built for a window of this size.
    Game(GLFWwindow* window, WindowSize size);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Once a frame, after the window's events were polled: the keys and buttons since the
    // last frame become this frame's, the same for every screen that reads them.
    const KeyFrame& beginInputFrame();
    // One frame of simulation and game flow, in every game state: dt in seconds.
    void update(double dt);
    // O: the options screen's lines while it is open, else none.
    std::vector<std::string> optionsLines() const;
    bool optionsOpen() const;
    // "Replay 1x" while a best run is watched, else empty.
    std::string watchingLabel() const;
    // The race is paused, as the step's Paused and Resumed said: the trail, the ghost, the
    // options key and the overlay follow it.
    bool paused() const { return racePaused; }
    // The window took another size: everything sized by it follows (the scene and blur
    // targets, the screens' and the shadow pass's viewport, the cameras, the culling volume).
    void resize(WindowSize size);
    // After each frame is shown: waits as the frame-rate cap asks.
    void pace();
    // The dt the last update was given (the stats line shows its rate).
    double frameSeconds() const { return lastDt; }

private:
    void followGhost(const GameEvents& events);
    // The race's input, recorded step by step: a new best's replay is kept beside its ghost;
    // R between races watches the course's best run.
    void followReplay(const GameEvents& events, double dt);
    // While a best run is watched: its steps race the world at the speed chosen, nothing
    // is recorded or kept; true while watching (the frame's update is this).
    bool followWatching(double dt);
    void stopWatching();
    // What the race frame is drawn from: the controller's camera, the trail, the culling volume.
    void followView(double dt);
    void followAuthorGhost(const GameEvents& events);
    void followSound(const GameEvents& events, double dt);
    void followPause(const GameEvents& events);
    void followCourseGeneration(const GameEvents& events);
    // The course of the day: its entry in the set at once, made on a worker, raced once
    // its file is written.
    void startDayCourse();
    void followDayCourse();
    // Left Ctrl + N in the editor: the course joins the player's set once the autopilot wins it.
    void followSaveAsNew(const GameEvents& events);
    // O: true while the options screen is open (the game below stands still).
    bool followOptions(double dt);
    // The options screen's window size and full screen, applied as the player changes them;
    // from then on the game follows the window's size.
    void followWindowChoice(const Options& chosen);
    // The bloom, the shadows and the frame rate chosen, put into the blur, the shadow
    // map and the window's swap, from the first frame and then as the player changes them.
    void followGraphicsChoice(const Options& chosen);
    friend void chooseGraphics(const Options& chosen);

    // Borrowed from the program: the options screen moves and sizes it.
    GLFWwindow* const window;
    const bool builtFullScreen;
    // What the blur, the screens, the shadow pass and the cameras are sized by: the size
    // built for, then each size resize was given.
    WindowSize windowSize;
    double lastDt = 0.0;
    // What the game's parts say on the console, workers' lines included; the few said on
    // the error stream.
    std::unique_ptr<platform::ConsoleLog> console;
    std::unique_ptr<platform::ConsoleLog> errorConsole;
    bool followWindow = false;
    bool racePaused = false;

    // The textures and mesh buffers every object of a kind shares, and the registry the
    // filter keys walk: first in, so that it outlives every object drawn with them.
    std::unique_ptr<SceneAssets> sceneAssets;
    // Every piece and ring would read and decode the same few files again: shared while
    // setup runs.
    std::unique_ptr<AssetCache> setupFiles;
    std::unique_ptr<GaussBlur> gaussBlur;
    std::unique_ptr<ShaderProgram> textureProgram;
    std::unique_ptr<ShaderProgram> gaussProgram;
    std::unique_ptr<ShaderProgram> colorProgram;
    std::unique_ptr<ShaderProgram> defaultProgram;
    std::unique_ptr<ShaderProgram> normalmapProgram;
    std::unique_ptr<ShaderProgram> lampertPhongProgram;
    std::unique_ptr<ShaderProgram> skyBoxProgram;
    std::unique_ptr<PhysicsWorld> physicsWorld;
    std::unique_ptr<scene::Murble> murble;
    // The course's drawn pieces and rings; the controller fills them, the referee, the
    // ghosts, the replays and the renderer read them.
    DrawnCourse drawnCourse;
    // The race's rules: the controller and the simulation run them, the screens read them.
    std::unique_ptr<RaceRules> raceRules;
    std::unique_ptr<MyCollision> myCollision;
    std::unique_ptr<ShadowMap> shadowMap;
    // How the course's pieces and rings are drawn, by kind.
    std::unique_ptr<GlCourseLooks> courseLooks;
    // The player's devices: the window's keys and cursor, the first gamepad.
    std::unique_ptr<GlfwInput> playerKeys;
    std::unique_ptr<GlfwGamepadInput> playerPad;
    // The player's folder, held while the game runs: a second game there saves nothing.
    std::unique_ptr<platform::FolderLock> playerLock;
    // The best run's file, written off the frame; finished before the game goes.
    std::unique_ptr<FileWriteJob> fileWrites;  // says its failures to console
    // The courses the start screen chooses from and the player's records of them.
    std::unique_ptr<CourseSet> courseSet;
    // Loads the course into the drawn course above.
    std::unique_ptr<Controls> controls;
    // What the player chose (options file): put into the controller and the sound.
    std::unique_ptr<PlayerOptions> playerOptions;
    std::unique_ptr<OptionsScreen> optionsScreen;
    std::unique_ptr<TextRenderer> textRenderer;
    std::unique_ptr<SkyBox> skyBox;
    std::unique_ptr<scene::ParticleRenderer> particleRenderer;
    std::unique_ptr<scene::Light> light;
    std::unique_ptr<Rotationposition> rotationPosition;
    std::unique_ptr<ViewFrustum> viewFrustum;
    std::unique_ptr<MarbleContacts> marbleContacts;
    std::unique_ptr<audio::SoundEvents> gameAudio;
    std::unique_ptr<ghost::Ghost> raceGhost;
    // Each race's run of the controller's actions; the best run's file beside the ghost.
    std::unique_ptr<replay::ReplayRecorder> replayRecorder;
    std::unique_ptr<replay::BestReplay> bestReplay;
    // The best run being watched (R), the screen it was asked from, the player's keys then.
    std::unique_ptr<replay::ReplayViewer> watching;
    struct WatchedFrom {
        GameState state = GameState::Start;
        std::vector<int> collectedRings;
        bool hasResult = false;
        double resultTime = 0.0;
        double resultBestBefore = 0.0;
        double bestTime = 0.0;
    } watchedFrom;
    ActionState watchKeys;
    std::unique_ptr<Simulation> simulation;
    // K in the editor: a course generated and proven on a worker while the game goes on.
    std::unique_ptr<CourseGenerationJob> courseJob;
    std::unique_ptr<AuthorGhostJob> authorJob;
    std::unique_ptr<coursegen::DayCourseJob> dayJob;
    std::unique_ptr<NewCourseSaver> newCourseSaver;
    FramePacer framePacer;
    Options::FrameRate frameRate = Options::FrameRate::VSync;  // as the window's swap was left
};

// Builds the one Game on the window, for a window of this size (see Globals.h for the
// names it hands out).
void setupGame(GLFWwindow* window, WindowSize size);
// What the window shows first: the start picture at once, presented, then setupGame
// behind it. A start picture that cannot be read is said to log.
void setupGameBehindStartPicture(GLFWwindow* window, WindowSize size, platform::Log& log);
// The window took another size: the game built by setupGame follows it.
void resizeGame(WindowSize size);
// After the frame is shown: the frame-rate cap's wait, if any.
void paceFrame();
// The bloom, shadows and frame rate of chosen, as the options screen puts them (the
// benchmarks and tests choose them this way).
void chooseGraphics(const Options& chosen);
// Releases what setupGame built; every handed-out pointer ends null. Harmless twice.
void teardownGame();
// The frame loop's one take of the window's input events (none without a game).
KeyFrame beginInputFrame();
// One frame of simulation and game flow, in every game state: dt is the time in
// seconds between the starts of the last two frames.
void updateFrame(double dt);
// The dt of the last updateFrame (0 without a game).
double lastFrameSeconds();
// Escape: whether the game may end now (in the editor with unsaved edits, the first
// press only asks).
bool mayQuit();
// O: the options screen's lines while it is open (none when it is not or there is no game).
std::vector<std::string> optionsScreenLines();
// While a best run is watched, what the race display says of it ("Replay 4x"); else empty.
std::string replayWatchingLabel();
// Escape on the options screen closes it and never quits.
bool optionsScreenOpen();
// The race is paused: the overlay says what acts (false without a game).
bool racePausedShown();
// Draws the current screen or the full race frame; ends with framebuffer 0 bound.
void renderFrame();
// The race frame as the game stands, whatever the screen; setup draws it clipped to
// one pixel so that the first race frame does not pay the driver's first-use costs.
void drawRaceFrameOnce();

// The whole program: command line, window, loop, teardown. Returns the exit status.
int runGame(int argc, char** argv, bool fullscreen);

}  // namespace pelk
