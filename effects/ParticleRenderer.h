#pragma once
#include "platform/WindowSize.h"
#include "effects/ParticlePool.h"
#include "scene/GlHandle.h"
#include "scene/SceneObject.h"

#include <GL/glew.h>

#include <memory>

namespace pelk {
class SceneAssets;
class ShaderProgram;
class Texture;
}  // namespace pelk

namespace pelk::scene {

// Camera-facing sprites trailing the marble, drawn with one instanced draw.
class ParticleRenderer : public SceneObject {
public:
    ParticleRenderer(const glm::mat4& modelMatrix, WindowSize window, SceneAssets& assets);
    ~ParticleRenderer() override;

    void update(float deltaTime) override;  // nothing
    void draw() override;
    void drawDepth() override;  // nothing
    // Uses the camera of the last draw for the far-to-near order.
    void simulate(float dt, const glm::vec3& emitterPosition);

    glm::mat4 cameraView{1.0f};
    glm::mat4 cameraProjection{1.0f};
    // The controller's particle blending switch (F9); without one (tests, tools) blending is on.
    const bool* blendingSwitch = nullptr;
    std::unique_ptr<ShaderProgram> particleProgram;
    ParticlePool pool;
    GLint camRightLocation = -1, camUpLocation = -1, vpLocation = -1, samplerLocation = -1;
    std::shared_ptr<Texture> particleTexture;
    // Each particle's position and size, and its colour, streamed every draw.
    GLuint positionSizeBuffer() const { return positionSizes.get(); }
    GLuint colourBuffer() const { return colours.get(); }

private:
    GlVertexArray vertexArray;
    GlBuffer billboard;
    GlBuffer positionSizes;
    GlBuffer colours;
};

}  // namespace pelk::scene
