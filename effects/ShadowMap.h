#pragma once
#include "platform/WindowSize.h"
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
// in a 2048 x 2048 compare-mode depth texture.
class ShadowMap {
public:
    explicit ShadowMap(WindowSize window);  // the viewport it gives back after its pass
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Leaves the default framebuffer bound and cleared, the full-window
    // viewport, back-face culling on, vertex array 0 bound.
    void renderDepthPass(const std::vector<scene::SceneObject*>& casters);

    static glm::mat4 lightProjection();
    static glm::mat4 lightView();
    static glm::mat4 biasMatrix();
    // Whether anything of a caster can land in the map: its bounding sphere (radius
    // about the model's origin, negative for unknown) meets the light's box.
    static bool reachesMap(const glm::mat4& model, float radius);

    std::unique_ptr<ShaderProgram> depthProgram;
    GLint depthMvpLocation = -1;
    GLuint framebuffer = 0;
    GLuint vertexArray = 0;
    GLuint depthTexture = 0;
    glm::mat4 depthBiasVP{1.0f};
    int viewportWidth = 0;
    int viewportHeight = 0;
};

}  // namespace pelk
