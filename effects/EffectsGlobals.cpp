/*
 * Defines the storage behind the shared effect pointers, which all start out null.
 */
#include "effects/EffectsGlobals.h"

namespace pelk {

GaussBlur* gaussBlur = nullptr;
MyCollision* myCollision = nullptr;
ShadowMap* shadowMap = nullptr;
TextRenderer* textRenderer = nullptr;
SkyBox* skyBox = nullptr;
scene::ParticleRenderer* particleRenderer = nullptr;

}  // namespace pelk
