#pragma once
#include "app/FramePacer.h"
#include "app/FrameStages.h"
#include "render/FrameView.h"
#include "game/input/Action.h"
#include "game/race/GameEvent.h"
#include "game/race/RaceRules.h"
#include "game/input/KeyFrame.h"
#include "game/options/Options.h"
#include "platform/PassHook.h"
#include "platform/WindowSize.h"
#include "track/DrawnCourse.h"

#include <memory>
#include <string>
#include <utility>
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
class HudRenderer;
class EditorOverlay;
class RaceFrameRenderer;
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
// declared in the order they are built: each is given what it uses from those above it
// (by reference, or by the slot of one that is made again, the blur and the ghost), and
// the destructor releases them in the reverse order. The frame loop owns the game and
// drives it through FrameStages; nothing else in the process reaches it.
class Game : public FrameStages {
public:
    // Built for a window of this size.
    Game(GLFWwindow* window, WindowSize size);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    KeyFrame beginInputFrame() override;
    bool optionsOpen() const override;
    bool mayQuit() override;
    // In every game state.
    void update(double dt) override;
    // The screen of the game's state, or the race frame.
    void render() override;
    void pace() override;

    // O: the options screen's lines while it is open, else none.
    std::vector<std::string> optionsLines() const;
    // "Replay 1x" while a best run is watched, else empty.
    std::string watchingLabel() const;
    // The window took another size: everything sized by it follows (the scene and blur
    // targets, the screens' and the shadow pass's viewport, the cameras, the culling volume).
    void resize(WindowSize size);
    // The bloom, the shadows and the frame rate chosen, put into the blur, the shadow
    // map and the window's swap, as the options screen puts them (the benchmarks and tests
    // choose them this way).
    void chooseGraphics(const Options& chosen) { followGraphicsChoice(chosen); }
    // A benchmark hears each pass of the update and the render by name.
    void listenToPasses(PassListener listener) { passHook.listen(std::move(listener)); }
    // What the last update left for the frame to be drawn from.
    const FrameView& frameView() const { return frame; }

    // The parts, for the benchmarks and tests that look into a real game.
    Controls& controller() const { return *controls; }
    scene::Murble& marble() const { return *murble; }
    MyCollision& referee() const { return *myCollision; }
    PhysicsWorld& physics() const { return *physicsWorld; }
    const std::unique_ptr<GaussBlur>& blur() const { return gaussBlur; }
    ShadowMap& shadows() const { return *shadowMap; }
    TextRenderer& text() const { return *textRenderer; }
    SkyBox& sky() const { return *skyBox; }
    scene::ParticleRenderer& trail() const { return *particleRenderer; }
    scene::Light& lamp() const { return *light; }
    Rotationposition& lightCircle() const { return *rotationPosition; }
    ViewFrustum& frustum() const { return *viewFrustum; }
    SceneAssets& assets() const { return *sceneAssets; }
    const std::unique_ptr<ghost::Ghost>& ghost() const { return raceGhost; }
    RaceFrameRenderer& raceFrame() const { return *raceFrameRenderer; }
    // The seven shared programs.
    ShaderProgram& textureShader() const { return *textureProgram; }
    ShaderProgram& gaussShader() const { return *gaussProgram; }
    ShaderProgram& colorShader() const { return *colorProgram; }
    ShaderProgram& defaultShader() const { return *defaultProgram; }
    ShaderProgram& normalmapShader() const { return *normalmapProgram; }
    ShaderProgram& lampertPhongShader() const { return *lampertPhongProgram; }
    ShaderProgram& skyBoxShader() const { return *skyBoxProgram; }

private:
    // The update but the HUD's values.
    void step(double dt);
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
    // The HUD's values of the frame, after every kind of update.
    void followHud(double dt);

    // Borrowed from the program: the options screen moves and sizes it.
    GLFWwindow* const window;
    const bool builtFullScreen;
    // What the blur, the screens, the shadow pass and the cameras are sized by: the size
    // built for, then each size resize was given.
    WindowSize windowSize;
    // What the game's parts say on the console, workers' lines included; the few said on
    // the error stream.
    std::unique_ptr<platform::ConsoleLog> console;
    std::unique_ptr<platform::ConsoleLog> errorConsole;
    // Who listens to the passes (a benchmark), and what the frame is drawn from.
    PassHook passHook;
    FrameView frame;
    bool followWindow = false;
    // The race is paused, as the step's Paused and Resumed said: the trail, the ghost, the
    // options key and the overlay follow it.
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
    // The renderer: the HUD, the editor's overlay, and the race frame that draws them with
    // the scene.
    std::unique_ptr<HudRenderer> hud;
    std::unique_ptr<EditorOverlay> editorOverlay;
    std::unique_ptr<RaceFrameRenderer> raceFrameRenderer;
    // K in the editor: a course generated and proven on a worker while the game goes on.
    std::unique_ptr<CourseGenerationJob> courseJob;
    std::unique_ptr<AuthorGhostJob> authorJob;
    std::unique_ptr<coursegen::DayCourseJob> dayJob;
    std::unique_ptr<NewCourseSaver> newCourseSaver;
    FramePacer framePacer;
    Options::FrameRate frameRate = Options::FrameRate::VSync;  // as the window's swap was left
};

// What the window shows first: the start picture at once, presented, then the game built
// behind it for a window of this size. A start picture that cannot be read is said to log.
std::unique_ptr<Game> setupGameBehindStartPicture(GLFWwindow* window, WindowSize size, platform::Log& log);

// The whole program with the real game. Returns the exit status.
int runGame(int argc, char** argv, bool fullscreen);

}  // namespace pelk
