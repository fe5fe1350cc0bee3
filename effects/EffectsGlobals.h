#pragma once

namespace pelk {

class GaussBlur;
class MyCollision;
class ShadowMap;
class TextRenderer;
class SkyBox;
namespace scene {
class ParticleRenderer;
}  // namespace scene

// The drawing effects and the referee with its screens, created and released by game setup.
extern GaussBlur* gaussBlur;
extern MyCollision* myCollision;
extern ShadowMap* shadowMap;
extern TextRenderer* textRenderer;
extern SkyBox* skyBox;
extern scene::ParticleRenderer* particleRenderer;

}  // namespace pelk
