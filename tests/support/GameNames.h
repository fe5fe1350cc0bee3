#pragma once
// A real game's parts by the names the tests know them by, taken from the game itself:
// the blur and the ghost through their owner's slot, since the game makes them again.
#include "app/Game.h"
#include "render/RaceFrameRenderer.h"

#include <memory>

namespace pelk::test {

// The object in its owner's slot now: null when there is none.
template <typename T>
class Slot {
public:
    Slot() = default;
    explicit Slot(const std::unique_ptr<T>& slot) : owner(&slot) {}
    T* get() const { return owner ? owner->get() : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    const std::unique_ptr<T>* owner = nullptr;
};

struct GameNames {
    GameNames() = default;
    explicit GameNames(Game& game) { take(game); }
    void take(Game& game);

    Controls* controls = nullptr;
    scene::Murble* murble = nullptr;
    MyCollision* myCollision = nullptr;
    PhysicsWorld* physicsWorld = nullptr;
    Slot<GaussBlur> gaussBlur;
    ShadowMap* shadowMap = nullptr;
    TextRenderer* textRenderer = nullptr;
    SkyBox* skyBox = nullptr;
    scene::ParticleRenderer* particleRenderer = nullptr;
    scene::Light* light = nullptr;
    Rotationposition* rotationPosition = nullptr;
    ViewFrustum* viewFrustum = nullptr;
    SceneAssets* sceneAssets = nullptr;
    Slot<ghost::Ghost> raceGhost;
    ShaderProgram* textureProgram = nullptr;
    ShaderProgram* gaussProgram = nullptr;
    ShaderProgram* colorProgram = nullptr;
    ShaderProgram* defaultProgram = nullptr;
    ShaderProgram* normalmapProgram = nullptr;
    ShaderProgram* lampertPhongProgram = nullptr;
    ShaderProgram* skyBoxProgram = nullptr;
    // What the last update left to draw the frame from, and what the race frame counted.
    const FrameView* frameView = nullptr;
    RaceFrameRenderer* raceFrame = nullptr;
};

inline void GameNames::take(Game& game) {
    controls = &game.controller();
    murble = &game.marble();
    myCollision = &game.referee();
    physicsWorld = &game.physics();
    gaussBlur = Slot<GaussBlur>(game.blur());
    shadowMap = &game.shadows();
    textRenderer = &game.text();
    skyBox = &game.sky();
    particleRenderer = &game.trail();
    light = &game.lamp();
    rotationPosition = &game.lightCircle();
    viewFrustum = &game.frustum();
    sceneAssets = &game.assets();
    raceGhost = Slot<ghost::Ghost>(game.ghost());
    textureProgram = &game.textureShader();
    gaussProgram = &game.gaussShader();
    colorProgram = &game.colorShader();
    defaultProgram = &game.defaultShader();
    normalmapProgram = &game.normalmapShader();
    lampertPhongProgram = &game.lampertPhongShader();
    skyBoxProgram = &game.skyBoxShader();
    frameView = &game.frameView();
    raceFrame = &game.raceFrame();
}

}  // namespace pelk::test
