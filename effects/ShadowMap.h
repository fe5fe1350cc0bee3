#pragma once
#include "game/options/Options.h"
#include "platform/WindowSize.h"
#include "scene/GlHandle.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace pelk {

class ShaderProgram;
namespace scene {
class SceneObject;
}

// Depth of the casters seen from a fixed orthographic light at (1, 120, 1),
// in a 2048 x 2048 compare-mode depth texture (1024 x 1024 with the shadows at half).
// With the shadows off the map is one texel at the far plane that nothing is drawn
// into: every lookup finds the light, and the lit shaders stay as they are.
class ShadowMap {
public:
    // window: the viewport it gives back after its pass.
    explicit ShadowMap(WindowSize window, Options::Shadows shadows = Options::Shadows::Full);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Leaves the default framebuffer bound and cleared, the full-window
    // viewport, back-face culling on, vertex array 0 bound.
    void renderDepthPass(const std::vector<scene::SceneObject*>& casters);

    // Another map for the shadows chosen; the same one when they are as they were.
    void choose(Options::Shadows chosen);
    Options::Shadows shadows() const { return chosenShadows; }
    // Texels along each side of the map.
    int mapSize() const { return size; }
    static int mapSizeFor(Options::Shadows shadows);

    static glm::mat4 lightProjection();
    static glm::mat4 lightView();
    static glm::mat4 biasMatrix();
    // Whether anything of a caster can land in the map: its bounding sphere (radius
    // about the model's origin, negative for unknown) meets the light's box.
    static bool reachesMap(const glm::mat4& model, float radius);

    std::unique_ptr<ShaderProgram> depthProgram;
    GLint depthMvpLocation = -1;
    GLuint framebuffer() const { return framebufferHandle.get(); }
    GLuint vertexArray() const { return vertexArrayHandle.get(); }
    GLuint depthTexture() const { return depthTextureHandle.get(); }
    glm::mat4 depthBiasVP{1.0f};
    int viewportWidth = 0;
    int viewportHeight = 0;

private:
    void allocateMap();

    GlFramebuffer framebufferHandle;
    GlVertexArray vertexArrayHandle;
    GlTexture depthTextureHandle;

    Options::Shadows chosenShadows;
    int size = 0;
};

}  // namespace pelk
