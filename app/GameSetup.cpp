// Builds the long-lived objects in dependency order and releases them at the end.
#include "app/AuthorGhostJob.h"
#include "app/CourseGenerationJob.h"
#include "coursegen/DayCourseJob.h"
#include "game/courses/NewCourseSaver.h"
#include "app/Game.h"
#include "app/PlaceWindow.h"
#include "app/GlfwGamepadInput.h"
#include "app/GlfwInput.h"
#include "render/EditorOverlay.h"
#include "render/HudRenderer.h"
#include "render/RaceFrameRenderer.h"
#include "audio/GameAudio.h"
#include "audio/SoundEvents.h"
#include "effects/GaussBlur.h"
#include "effects/GlCourseLooks.h"
#include "effects/MyCollision.h"
#include "effects/ParticleRenderer.h"
#include "effects/ShadowMap.h"
#include "effects/SkyBox.h"
#include "effects/TextRenderer.h"
#include "game/Controls.h"
#include "game/courses/CourseSet.h"
#include "game/options/OptionsScreen.h"
#include "game/options/PlayerOptions.h"
#include "game/race/Rotationposition.h"
#include "game/Simulation.h"
#include "ghost/CourseDigest.h"
#include "ghost/Ghost.h"
#include "replay/BestReplay.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayViewer.h"
#include "physics/MarbleContacts.h"
#include "physics/PhysicsWorld.h"
#include "platform/ConsoleLog.h"
#include "platform/DataPaths.h"
#include "platform/FolderLock.h"
#include "scene/AssetCache.h"
#include "scene/Light.h"
#include "scene/Murble.h"
#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "scene/ViewFrustum.h"
#include "track/FileWriteJob.h"
#include "track/Ring.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <glm/gtc/constants.hpp>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

namespace pelk {

namespace {

std::unique_ptr<ShaderProgram> loadProgram(const char* vertexFile, const char* fragmentFile) {
    const std::string folder = data::shaderFolder;
    return std::make_unique<ShaderProgram>(folder + vertexFile, folder + fragmentFile);
}

// The first thing setup does: the window's title and GL state, and the files every
// piece and ring share, the pictures decoded on a worker while the programs compile
// and the framebuffers are made (in the order the objects below ask for them).
std::unique_ptr<AssetCache> beginSetup(GLFWwindow* window, platform::Log& log, SceneAssets& assets) {
    auto files = std::make_unique<AssetCache>(log);
    assets.useSetupFiles(files.get());
    files->prefetchPictures({data::texture("murbleTex.jpg"), data::texture("murbleTex-normal.jpg"),
                             data::texture("murbleTex2.jpg"), data::texture("murbleTex2-normal.jpg"),
                             data::texture("Startscreen.png"), data::texture("YouWin.png"),
                             data::texture("YouLose.png"), data::texture("wood.png"),
                             data::texture("wood-normal.png"), data::texture("ring.jpg"),
                             data::texture("MyFont.bmp"), data::texture("right.png"), data::texture("left.png"),
                             data::texture("top.png"), data::texture("bottom.png"), data::texture("front.png"),
                             data::texture("back.png"), data::texture("particle.png"), data::texture("light.jpg")});
    glfwSetWindowTitle(window, "Zorvel");
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    return files;
}

std::unique_ptr<PhysicsWorld> makePhysicsWorld() {
    auto world = std::make_unique<PhysicsWorld>();
    world->createGroundBody();
    world->createMarbleBody();
    return world;
}

std::unique_ptr<ViewFrustum> makeViewFrustum(WindowSize size) {
    auto frustum = std::make_unique<ViewFrustum>();
    // The window's own proportions, as the controller's projection has them.
    frustum->setInternals(glm::pi<float>() / 8.0f, size.aspect(), 0.1f, 100.0f);
    return frustum;
}

// The folder of the player's track and ghost: the first game there keeps it until it ends.
std::unique_ptr<platform::FolderLock> lockPlayerFolder(platform::Log& log) {
    auto lock = std::make_unique<platform::FolderLock>(std::filesystem::path(data::trackFile).parent_path().string());
    if (lock->takenByAnother()) log.say("Another Zorvel is playing in this folder: this one will not save.");
    return lock;
}

std::unique_ptr<ghost::Ghost> loadGhost(const DrawnCourse& course, platform::Log& log, const platform::FolderLock* lock,
                                        FileWriteJob* writes) {
    auto best = std::make_unique<ghost::Ghost>(log, data::ghostFile, lock, writes);
    best->load(ghost::courseDigest(course));
    return best;
}

}  // namespace

Game::Game(GLFWwindow* gameWindow, WindowSize size)
    : window(gameWindow),
      builtFullScreen(glfwGetWindowMonitor(gameWindow) != nullptr),
      windowSize(size),
      console(std::make_unique<platform::ConsoleLog>()),
      errorConsole(std::make_unique<platform::ConsoleLog>(platform::ConsoleLog::Stream::Errors)),
      sceneAssets(std::make_unique<SceneAssets>(*console)),
      setupFiles(beginSetup(gameWindow, *console, *sceneAssets)),
      gaussBlur(std::make_unique<GaussBlur>(size, *console)),
      // All seven shared programs, in this order; a broken one throws to runGame, which ends the game.
      textureProgram(loadProgram("texture.vert", "texture.frag")),
      gaussProgram(loadProgram("texture.vert", "gauss.frag")),
      colorProgram(loadProgram("color.vert", "color.frag")),
      defaultProgram(loadProgram("default.vert", "default.frag")),
      normalmapProgram(loadProgram("normalmap.vert", "normalmap.frag")),
      lampertPhongProgram(loadProgram("lampertPhong.vert", "lampertPhong.frag")),
      skyBoxProgram(loadProgram("SkyBox.vert", "SkyBox.frag")),
      physicsWorld(makePhysicsWorld()),
      murble(std::make_unique<scene::Murble>(glm::mat4(1.0f), lampertPhongProgram.get(), *sceneAssets)),
      drawnCourse(),
      raceRules(std::make_unique<RaceRules>(murble.get(), &drawnCourse)),
      myCollision(std::make_unique<MyCollision>(*raceRules, size, *sceneAssets)),
      shadowMap(std::make_unique<ShadowMap>(size)),
      courseLooks(std::make_unique<GlCourseLooks>(normalmapProgram.get(), defaultProgram.get(), *sceneAssets)),
      playerKeys(std::make_unique<GlfwInput>(window)),
      playerPad(std::make_unique<GlfwGamepadInput>()),
      playerLock(lockPlayerFolder(*console)),
      fileWrites(std::make_unique<FileWriteJob>(*console)),
      courseSet(std::make_unique<CourseSet>(data::trackFolder, *console, playerLock.get())),
      controls(std::make_unique<Controls>(ControlsWorld{&drawnCourse, courseLooks.get(), physicsWorld.get(),
                                                        raceRules.get(), data::trackFile, playerKeys.get(),
                                                        playerPad.get(), playerLock.get(), size, courseSet.get()},
                                          *console)),
      playerOptions(std::make_unique<PlayerOptions>(OptionsFile(OptionsFile::playerPath(data::dataFolder), *console))),
      optionsScreen(std::make_unique<OptionsScreen>(playerKeys.get())),
      textRenderer(std::make_unique<TextRenderer>(*sceneAssets)),
      skyBox(std::make_unique<SkyBox>(*console, setupFiles.get())),
      particleRenderer(std::make_unique<scene::ParticleRenderer>(glm::mat4(1.0f), size, *sceneAssets)),
      light(std::make_unique<scene::Light>(glm::mat4(1.0f), defaultProgram.get(), *sceneAssets)),
      rotationPosition(std::make_unique<Rotationposition>()),
      viewFrustum(makeViewFrustum(size)),
      // Beyond the objects above: what the marble's contacts sound like, the sound
      // itself and the course's best run.
      marbleContacts(std::make_unique<MarbleContacts>(*physicsWorld)),
      gameAudio(audio::openGameAudio(*console, *errorConsole, data::soundFolder, data::musicFolder)),
      raceGhost(loadGhost(drawnCourse, *console, playerLock.get(), fileWrites.get())),
      replayRecorder(std::make_unique<replay::ReplayRecorder>(drawnCourse)),
      bestReplay(std::make_unique<replay::BestReplay>(replay::replayPathBeside(data::ghostFile), playerLock.get(),
                                                      fileWrites.get(), *console)),
      simulation(std::make_unique<Simulation>(controls.get(), physicsWorld.get(), murble.get(), raceRules.get(),
                                              rotationPosition.get())),
      hud(std::make_unique<HudRenderer>(*textRenderer, *myCollision, *controls, gaussBlur, raceGhost)),
      editorOverlay(std::make_unique<EditorOverlay>(*colorProgram, *shadowMap, gaussBlur, *controls, *viewFrustum,
                                                    *hud)),
      raceFrameRenderer(std::make_unique<RaceFrameRenderer>(
          RaceFrameRenderer::Programs{*textureProgram, *gaussProgram, *defaultProgram, *normalmapProgram,
                                      *lampertPhongProgram, *skyBoxProgram},
          gaussBlur, *shadowMap, *skyBox, *murble, *light, *particleRenderer, *rotationPosition, *viewFrustum,
          *controls, *myCollision, raceGhost, *hud, *editorOverlay, passHook)),
      courseJob(std::make_unique<CourseGenerationJob>(*console)),
      authorJob(std::make_unique<AuthorGhostJob>(*console)),
      dayJob(std::make_unique<coursegen::DayCourseJob>(*console)),
      newCourseSaver(std::make_unique<NewCourseSaver>(courseSet.get(), *console)) {
    particleRenderer->blendingSwitch = &controls->switches().particleBlending;
    simulation->passes = &passHook;
    playerOptions->applyTo(*controls);
    followGraphicsChoice(playerOptions->current());
    gameAudio->setVolumes(playerOptions->current().effectsVolume, playerOptions->current().musicVolume);
    startDayCourse();
    // The kinds the first course does not use yet, before the start screen: choosing
    // a course or K would otherwise read them on a frame.
    courseLooks->prepareEveryKind();
    // Later reads of the same files are rare (the editor's new pieces): read them then.
    sceneAssets->useSetupFiles(nullptr);
    setupFiles.reset();
    // llvmpipe readies a shader for the state it meets at its first draw, a cost of many
    // milliseconds each: the screens, the text and a whole race frame are drawn once
    // here, behind the start picture, clipped to the corner pixel the next frame clears.
    myCollision->prepareScreens();
    const GLboolean blending = glIsEnabled(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    textRenderer->drawText("0", 0, 0, 16);
    frame.view = controls->camera().view;
    frame.projection = controls->camera().projection;
    raceFrameRenderer->draw(frame);
    glDisable(GL_SCISSOR_TEST);
    if (blending) glEnable(GL_BLEND);
}

Game::~Game() {
    // The watched run's source goes before the controller that reads it.
    if (watching) controls->setActionSource(nullptr);
    // A course still being generated is abandoned before anything else goes.
    courseJob.reset();
    authorJob.reset();
    dayJob.reset();
    newCourseSaver.reset();
}

void Game::resize(WindowSize size) {
    windowSize = size;
    const Options::Bloom bloom = gaussBlur->bloom;
    gaussBlur.reset();
    gaussBlur = std::make_unique<GaussBlur>(size, *console, bloom);
    shadowMap->viewportWidth = size.width;
    shadowMap->viewportHeight = size.height;
    myCollision->viewportWidth = size.width;
    myCollision->viewportHeight = size.height;
    viewFrustum->setInternals(glm::pi<float>() / 8.0f, size.aspect(), 0.1f, 100.0f);
    controls->resize(size);
    glViewport(0, 0, size.width, size.height);
}

void Game::followWindowChoice(const Options& chosen) {
    const Options& before = playerOptions->current();
    if (chosen.windowWidth != before.windowWidth || chosen.windowHeight != before.windowHeight ||
        chosen.fullScreen != before.fullScreen) {
        const bool fullScreen = chosen.fullScreen == Options::FullScreen::AsBuilt
                                    ? builtFullScreen
                                    : chosen.fullScreen == Options::FullScreen::Yes;
        resize(placeWindow(window, {chosen.windowWidth, chosen.windowHeight}, fullScreen));
        followWindow = true;
        return;
    }
    if (!followWindow) return;
    // A window manager may answer a new size only later, or the player may drag the window.
    WindowSize now;
    glfwGetFramebufferSize(window, &now.width, &now.height);
    if (now.width > 0 && now.height > 0 && (now.width != windowSize.width || now.height != windowSize.height)) resize(now);
}

void Game::followGraphicsChoice(const Options& chosen) {
    if (chosen.bloom != gaussBlur->bloom) {
        gaussBlur.reset();
        gaussBlur = std::make_unique<GaussBlur>(windowSize, *console, chosen.bloom);
    }
    shadowMap->choose(chosen.shadows);
    // The swap is left to the driver (vsync) until another rate is chosen.
    if (chosen.frameRate != frameRate) {
        glfwSwapInterval(chosen.frameRate == Options::FrameRate::VSync ? 1 : 0);
        frameRate = chosen.frameRate;
    }
    framePacer.choose(chosen.frameRate);
}

void Game::pace() {
    const double wait = framePacer.delayAfterFrame(
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

std::vector<std::string> Game::optionsLines() const {
    return optionsScreen->open() ? optionsScreen->lines(playerOptions->current()) : std::vector<std::string>{};
}

bool Game::optionsOpen() const { return optionsScreen->open(); }

KeyFrame Game::beginInputFrame() { return playerKeys->beginFrame(); }

bool Game::mayQuit() { return controls->editorTools().mayQuit(controls->ticks()); }

}  // namespace pelk
