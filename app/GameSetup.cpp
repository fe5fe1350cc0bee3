// Builds the long-lived objects in dependency order and releases them at the end.
#include "app/Game.h"
#include "app/Globals.h"
#include "game/Rotationposition.h"
#include "effects/GaussBlur.h"
#include "effects/MyCollision.h"
#include "effects/ParticleRenderer.h"
#include "effects/ShadowMap.h"
#include "effects/SkyBox.h"
#include "effects/TextRenderer.h"
#include "game/Controls.h"
#include "audio/FallWatch.h"
#include "audio/GameAudio.h"
#include "ghost/CourseDigest.h"
#include "ghost/Ghost.h"
#include "physics/MarbleContacts.h"
#include "physics/PhysicsWorld.h"
#include "platform/DataPaths.h"
#include "scene/AssetCache.h"
#include "scene/Light.h"
#include "scene/Murble.h"
#include "scene/ShaderProgram.h"
#include "scene/ViewFrustum.h"
#include "track/Ring.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <string>

namespace pelk {

namespace {

ShaderProgram* loadProgram(const char* vertexFile, const char* fragmentFile) {
    const std::string folder = data::shaderFolder;
    return new ShaderProgram(folder + vertexFile, folder + fragmentFile);
}

template <typename T>
void release(T*& object) {
    delete object;
    object = nullptr;
}

}  // namespace

void setupGame(GLFWwindow* window) {
    // Every piece and ring would read and decode the same few files again.
    AssetCache sharedFiles;
    // The pictures the objects below ask for, in the order they ask: decoded on a
    // worker while the programs compile and the framebuffers are made.
    sharedFiles.prefetchPictures({data::texture("murbleTex.jpg"), data::texture("murbleTex-normal.jpg"),
                                  data::texture("murbleTex2.jpg"), data::texture("murbleTex2-normal.jpg"),
                                  data::texture("Startscreen.png"), data::texture("YouWin.png"),
                                  data::texture("YouLose.png"), data::texture("wood.png"),
                                  data::texture("wood-normal.png"), data::texture("ring.jpg"),
                                  data::texture("MyFont.bmp"), data::texture("right.png"),
                                  data::texture("left.png"), data::texture("top.png"), data::texture("bottom.png"),
                                  data::texture("front.png"), data::texture("back.png"), data::texture("particle.png"),
                                  data::texture("light.jpg")});

    glfwSetWindowTitle(window, "Zorvel");
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);

    gaussBlur = new GaussBlur();

    // All seven shared programs, in this order; a broken one ends the process here.
    textureProgram = loadProgram("texture.vert", "texture.frag");
    gaussProgram = loadProgram("texture.vert", "gauss.frag");
    colorProgram = loadProgram("color.vert", "color.frag");
    defaultProgram = loadProgram("default.vert", "default.frag");
    normalmapProgram = loadProgram("normalmap.vert", "normalmap.frag");
    lampertPhongProgram = loadProgram("lampertPhong.vert", "lampertPhong.frag");
    skyBoxProgram = loadProgram("SkyBox.vert", "SkyBox.frag");

    physicsWorld = new PhysicsWorld();
    physicsWorld->createGroundBody();
    physicsWorld->createMarbleBody();

    murble = new scene::Murble(glm::mat4(1.0f));
    myCollision = new MyCollision(murble);
    shadowMap = new ShadowMap();
    // Loads the track: needs the programs, the physics world and the referee.
    controls = new Controls(window, myCollision);
    textRenderer = new TextRenderer();
    skyBox = new SkyBox();
    particleRenderer = new scene::ParticleRenderer(glm::mat4(1.0f));
    particleRenderer->blendingSwitch = &controls->particleBlending;
    light = new scene::Light(glm::mat4(1.0f));
    rotationPosition = new Rotationposition();
    viewFrustum = new ViewFrustum();
    // The window's own proportions, as the controller's projection has them.
    viewFrustum->setInternals(glm::pi<float>() / 8.0f, windowAspect(), 0.1f, 100.0f);

    // Beyond the objects above: what the marble's contacts sound like, the sound
    // itself and the course's best run.
    marbleContacts = new MarbleContacts(*physicsWorld);
    gameAudio = audio::openGameAudio(data::soundFolder).release();
    fallWatch = new audio::FallWatch(fallHeight());
    raceGhost = new ghost::Ghost(data::ghostFile);
    raceGhost->load(ghost::courseDigest(trackList, ringList));
}

float fallHeight() {
    // A little below the lowest piece: below it the marble has left the course.
    float lowest = 0.0f;
    bool any = false;
    for (const scene::SceneObject* piece : trackList) {
        const float y = piece->modelMatrix[3].y;
        lowest = any ? std::min(lowest, y) : y;
        any = true;
    }
    return lowest - 3.0f;
}

void teardownGame() {
    release(raceGhost);
    release(fallWatch);
    release(gameAudio);
    // Before the world it watches.
    release(marbleContacts);
    release(defaultProgram);
    release(colorProgram);
    release(normalmapProgram);
    release(lampertPhongProgram);
    release(shadowMap);
    // The pieces never touch the physics world when they go, so they may go first.
    for (scene::SceneObject* piece : trackList) delete piece;
    trackList.clear();
    trackList.shrink_to_fit();
    release(murble);
    release(controls);
    release(physicsWorld);
    release(textRenderer);
    release(myCollision);
    release(skyBox);
    release(skyBoxProgram);
    release(particleRenderer);
    release(light);
    // What remains would otherwise live until the process ends; the context still exists now.
    for (scene::Ring* ring : ringList) delete ring;
    ringList.clear();
    ringList.shrink_to_fit();
    release(gaussBlur);
    release(textureProgram);
    release(gaussProgram);
    release(rotationPosition);
    release(viewFrustum);
}

}  // namespace pelk
