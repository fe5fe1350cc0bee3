#pragma once
// The race frame: the shadow pass, the scene into the blur's targets (the marble, the
// rings, the pieces with their lamps, the sky, the ghosts, the trail), the HUD and the
// editor's overlay on it, then the blur and the composite into the window.
#include <glm/glm.hpp>

#include <memory>

namespace pelk {

class Controls;
class EditorOverlay;
class GaussBlur;
class HudRenderer;
class MyCollision;
class PassHook;
class Rotationposition;
class ShaderProgram;
class ShadowMap;
class SkyBox;
class ViewFrustum;
struct FrameView;
namespace scene {
class Light;
class Murble;
class ParticleRenderer;
}  // namespace scene
namespace ghost {
class Ghost;
}  // namespace ghost

class RaceFrameRenderer {
public:
    // The seven shared programs but the outlines' colour program, by use.
    struct Programs {
        ShaderProgram& texture;       // the composite
        ShaderProgram& gauss;         // the blur
        ShaderProgram& unlit;         // the rings and the lamps
        ShaderProgram& normalmap;     // the pieces
        ShaderProgram& lampertPhong;  // the marble and the ghosts
        ShaderProgram& skyBox;
    };

    // blur and ghost are their owner's slots: each is made again (a new size or bloom, a
    // new course) and the frame draws with the one there now. passes hears each pass.
    RaceFrameRenderer(Programs programs, const std::unique_ptr<GaussBlur>& blur, ShadowMap& shadowMap, SkyBox& skyBox,
                      scene::Murble& murble, scene::Light& light, scene::ParticleRenderer& trail,
                      const Rotationposition& lightCircle, const ViewFrustum& frustum, Controls& controls,
                      MyCollision& screens, const std::unique_ptr<ghost::Ghost>& ghost, const HudRenderer& hud,
                      const EditorOverlay& editor, const PassHook& passes);

    // The whole frame; ends with framebuffer 0 bound.
    void draw(const FrameView& frame);

    // Rings and pieces F8's culling left out of the last frame: the F-stats line of the
    // next frame shows it.
    int culledCount = 0;

private:
    void bindLitFrameUniforms(const FrameView& frame, const ShaderProgram& program) const;
    void drawSky(const FrameView& frame) const;
    bool culledByF8(const glm::mat4& model, float radius) const;
    int drawRings(const FrameView& frame) const;
    int drawPiecesAndLights(const FrameView& frame) const;
    void drawSeeThroughMarble(const FrameView& frame, const glm::mat4& pose, const glm::vec4& blendColour,
                              unsigned sourceFactor) const;
    void drawGhost(const FrameView& frame) const;
    void drawAuthorGhost(const FrameView& frame) const;
    void drawTrail(const FrameView& frame) const;

    Programs programs;
    const std::unique_ptr<GaussBlur>& blur;
    ShadowMap& shadowMap;
    SkyBox& skyBox;
    scene::Murble& murble;
    scene::Light& light;
    scene::ParticleRenderer& trail;
    const Rotationposition& lightCircle;
    const ViewFrustum& frustum;
    Controls& controls;
    MyCollision& screens;
    const std::unique_ptr<ghost::Ghost>& ghost;
    const HudRenderer& hud;
    const EditorOverlay& editor;
    const PassHook& passes;
};

}  // namespace pelk
