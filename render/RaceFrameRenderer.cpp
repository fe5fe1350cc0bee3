#include "render/RaceFrameRenderer.h"

#include "render/EditorOverlay.h"
#include "render/FrameView.h"
#include "render/HudRenderer.h"
#include "render/OutOfSight.h"
#include "effects/GaussBlur.h"
#include "effects/MyCollision.h"
#include "effects/ParticleRenderer.h"
#include "effects/ShadowMap.h"
#include "effects/SkyBox.h"
#include "game/Controls.h"
#include "game/race/Rotationposition.h"
#include "ghost/Ghost.h"
#include "platform/PassHook.h"
#include "scene/Light.h"
#include "scene/Murble.h"
#include "scene/MurbleHead.h"
#include "scene/ShaderProgram.h"
#include "scene/ViewFrustum.h"
#include "track/DrawnCourse.h"
#include "track/Ring.h"
#include "track/Track.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace pelk {

namespace {

// A glowing object: its mesh's bounding sphere as its model matrix places it.
void addGlowing(GlowTiles& tiles, const glm::mat4& model, float meshRadius) {
    tiles.addSphere(glm::vec3(model[3]), meshRadius * largestScale(model));
}

void addGlowing(GlowTiles& tiles, const glm::mat4& model, const scene::MeshBuffers& mesh) {
    addGlowing(tiles, model, mesh.radius);
}

void setMatrix(const ShaderProgram& program, const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(program.uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

void setInt(const ShaderProgram& program, const char* name, int value) {
    glUniform1i(program.uniform(name), value);
}

}  // namespace

RaceFrameRenderer::RaceFrameRenderer(Programs shared, const std::unique_ptr<GaussBlur>& gaussBlur, ShadowMap& shadows,
                                     SkyBox& sky, scene::Murble& marble, scene::Light& lamp,
                                     scene::ParticleRenderer& particles, const Rotationposition& circle,
                                     const ViewFrustum& viewFrustum, Controls& controller, MyCollision& referee,
                                     const std::unique_ptr<ghost::Ghost>& raceGhost, const HudRenderer& text,
                                     const EditorOverlay& overlay, const PassHook& hook)
    : programs(shared),
      blur(gaussBlur),
      shadowMap(shadows),
      skyBox(sky),
      murble(marble),
      light(lamp),
      trail(particles),
      lightCircle(circle),
      frustum(viewFrustum),
      controls(controller),
      screens(referee),
      ghost(raceGhost),
      hud(text),
      editor(overlay),
      passes(hook) {}

// The lit programs sample the shadow map on unit 4 with the light's biased matrix.
void RaceFrameRenderer::bindLitFrameUniforms(const FrameView& frame, const ShaderProgram& program) const {
    glUseProgram(program.programHandle());
    setMatrix(program, "depthBiasVP", shadowMap.depthBiasVP);
    const GLint sampler = program.uniform("shadowMap");
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, shadowMap.depthTexture());
    glUniform1i(sampler, 4);
    setMatrix(program, "P", frame.projection);
    setMatrix(program, "V", frame.view);
}

// Last of the opaque scene, at the far plane: it fills only what nothing covers.
// There the glow image still holds its cleared black, which is all the sky
// would write to it, so only the picture is written.
void RaceFrameRenderer::drawSky(const FrameView& frame) const {
    blur->drawPictureOnly();
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(programs.skyBox.programHandle());
    // Only the rotation reaches the sky, so it never comes closer.
    setMatrix(programs.skyBox, "view", glm::mat4(glm::mat3(frame.view)));
    setMatrix(programs.skyBox, "projection", frame.projection);
    // The cube map goes to the unit its sampler reads, whatever was drawn last.
    glActiveTexture(GL_TEXTURE0);
    skyBox.draw();
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    blur->drawPictureAndGlow();
}

// Whatever F8 says, a mesh out of sight is not sent, so pieces out of view cost nothing
// (outOfSight). The F8 switch keeps its own coarser test and its count.
bool RaceFrameRenderer::culledByF8(const glm::mat4& model, float radius) const {
    return controls.switches().frustumCulling && frustum.testSphere(glm::vec3(model[3]), radius) == Outside;
}

int RaceFrameRenderer::drawRings(const FrameView& frame) const {
    const ShaderProgram& unlit = programs.unlit;
    glUseProgram(unlit.programHandle());
    setMatrix(unlit, "view_proj", frame.projection * frame.view);
    setInt(unlit, "color_texture", 0);
    int drawn = 0;
    const auto& rings = controls.drawn().rings;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        scene::Ring* ring = rings[i].get();
        if (screens.rules.isCollected(static_cast<int>(i))) continue;
        if (culledByF8(ring->modelMatrix, 2.0f)) continue;
        ++drawn;
        if (!ring->look || outOfSight(frustum, ring->modelMatrix, ring->look->radius())) continue;
        // The editor's bob is drawn only: the pickup stays where the course has the ring.
        const glm::mat4 pose = ring->drawnPose();
        ring->look->draw(pose, glm::vec3(pose[3]));
        addGlowing(blur->glowTiles, ring->modelMatrix, ring->look->radius());
    }
    return drawn;
}

int RaceFrameRenderer::drawPiecesAndLights(const FrameView& frame) const {
    const ShaderProgram& unlit = programs.unlit;
    bindLitFrameUniforms(frame, programs.normalmap);
    const glm::mat4 viewProjection = frame.projection * frame.view;
    int drawn = 0;
    for (const auto& object : controls.drawn().pieces) {
        const auto* piece = static_cast<const scene::Track*>(object.get());
        if (culledByF8(piece->modelMatrix, 10.0f)) continue;  // nor its lamp
        ++drawn;
        // Each piece is lit by its own lamp, circling above it.
        glm::mat4 lamp = piece->modelMatrix;
        lamp[3] += glm::vec4(lightCircle.x, 6.0f, lightCircle.z, 0.0f);
        if (piece->look && !outOfSight(frustum, piece->modelMatrix, piece->look->radius())) {
            piece->look->draw(piece->drawnPose(), glm::vec3(lamp[3]));
        }
        if (outOfSight(frustum, lamp, light.mesh.radius)) continue;

        glUseProgram(unlit.programHandle());
        setMatrix(unlit, "view_proj", viewProjection);
        setMatrix(unlit, "model", lamp);
        light.draw();
        addGlowing(blur->glowTiles, lamp, light.mesh);
    }
    return drawn;
}

// A ghost's marble: no head, no shadow, no body; see-through (the constant blend colour's
// alpha is its opacity, and a constant-colour source tints it) and never hiding what lies
// behind it.
void RaceFrameRenderer::drawSeeThroughMarble(const FrameView& frame, const glm::mat4& pose,
                                             const glm::vec4& blendColour, unsigned sourceFactor) const {
    bindLitFrameUniforms(frame, programs.lampertPhong);
    glEnable(GL_BLEND);
    glBlendColor(blendColour.r, blendColour.g, blendColour.b, blendColour.a);
    glBlendFunc(sourceFactor, GL_ONE_MINUS_CONSTANT_ALPHA);
    glDepthMask(GL_FALSE);
    murble.drawBody(pose);
    addGlowing(blur->glowTiles, pose, murble.mesh);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The best run's marble.
void RaceFrameRenderer::drawGhost(const FrameView& frame) const {
    if (!ghost || !controls.switches().showGhost || controls.editor().editMode) return;
    glm::mat4 pose(1.0f);
    if (!ghost->modelMatrix(static_cast<std::uint32_t>(screens.rules.raceMilliseconds()), pose)) return;
    drawSeeThroughMarble(frame, pose, glm::vec4(0.0f, 0.0f, 0.0f, 0.4f), GL_CONSTANT_ALPHA);
}

// The autopilot's run of the course: as the best run's ghost, tinted blue, so the two
// never look alike.
void RaceFrameRenderer::drawAuthorGhost(const FrameView& frame) const {
    if (!ghost || !controls.switches().showAuthorGhost || controls.editor().editMode) return;
    glm::mat4 pose(1.0f);
    if (!ghost->authorModelMatrix(static_cast<std::uint32_t>(screens.rules.raceMilliseconds()), pose)) return;
    drawSeeThroughMarble(frame, pose, glm::vec4(0.15f, 0.35f, 0.9f, 0.4f), GL_CONSTANT_COLOR);
}

void RaceFrameRenderer::drawTrail(const FrameView& frame) const {
    trail.cameraView = frame.view;
    trail.cameraProjection = frame.projection;
    trail.draw();
    // A sprite's corners lie half its size along the camera's right and up axes.
    const ParticlePool& sparks = trail.pool;
    for (int i = 0; i < sparks.particleCount; ++i) {
        const float* centreAndSize = &sparks.positionSizeData[static_cast<std::size_t>(i) * 4];
        blur->glowTiles.addFacingSquare(glm::vec3(centreAndSize[0], centreAndSize[1], centreAndSize[2]),
                                        0.5f * centreAndSize[3]);
    }
}

void RaceFrameRenderer::draw(const FrameView& frame) {
    // The pieces and the marble cast shadows; the course itself is left as it is.
    std::vector<scene::SceneObject*> casters;
    const DrawnCourse& drawnCourse = controls.drawn();
    casters.reserve(drawnCourse.pieces.size() + 1);
    for (const auto& piece : drawnCourse.pieces) casters.push_back(piece.get());
    casters.push_back(&murble);
    shadowMap.renderDepthPass(casters);
    passes.done("shadow");

    blur->clearScene();
    // What writes glow says where, as it draws. In wireframe the blur's own
    // quad is part of the picture, so it is drawn whole.
    GlowTiles& glowTiles = blur->glowTiles;
    glowTiles.begin(frame.view, frame.projection);
    if (controls.switches().wireframe) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glowTiles.addEverything();
    }
    passes.done("clear");

    hud.drawRaceDisplay(frame, culledCount);
    passes.done("text");

    bindLitFrameUniforms(frame, programs.lampertPhong);
    murble.draw();
    addGlowing(glowTiles, murble.modelMatrix, murble.mesh);
    addGlowing(glowTiles, murble.head->modelMatrix, murble.head->mesh);
    passes.done("marble");

    int drawn = drawRings(frame);
    passes.done("rings");
    drawn += drawPiecesAndLights(frame);
    editor.drawSelection(frame);
    editor.drawStartMarker(frame);
    culledCount = static_cast<int>(drawnCourse.rings.size() + drawnCourse.pieces.size()) - drawn;
    passes.done("pieces");
    drawSky(frame);
    passes.done("sky");
    drawGhost(frame);
    drawAuthorGhost(frame);

    drawTrail(frame);
    passes.done("particles");
    // Over everything the scene drew: what to do now never hides behind a piece, and the
    // editor's display never stands straight on the scene.
    if (controls.editor().editMode) {
        editor.drawDisplay();
    } else {
        hud.drawNotices(frame);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    blur->blur(programs.gauss);
    passes.done("blur");
    glEnable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    blur->composite(programs.texture);
    passes.done("composite");
}

}  // namespace pelk
