/*
 * Renders the casters' depth as seen from a fixed light and prepares the matrix that later lookups
 * into that map need. renderDepthPass skips casters outside the light's box, draws the rest into
 * its own framebuffer, then hands back a cleared window. choose changes the map's size but keeps
 * the same texture and framebuffer objects, so their handles stay valid. The pass has to come
 * before the frame's visible drawing, which its final clear would wipe out.
 */
#include "effects/ShadowMap.h"

#include "platform/DataPaths.h"
#include "scene/SceneObject.h"
#include "scene/ShaderProgram.h"

#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace pelk {

// Off still gets one texel, because a texture without any could not be sampled as a complete one.
// Full leaves the switch for the shared return of 2048.
int ShadowMap::mapSizeFor(Options::Shadows shadows) {
    switch (shadows) {
        case Options::Shadows::Half: return 1024;
        case Options::Shadows::Off: return 1;
        case Options::Shadows::Full: break;
    }
    return 2048;
}

glm::mat4 ShadowMap::lightProjection() { return glm::ortho(-50.0f, 50.0f, -50.0f, 50.0f, 0.0f, 120.0f); }

// The light stands slightly off the vertical. Looking straight down would run parallel to the up
// vector (0, 1, 0), and lookAt could not derive a sideways axis from the two.
glm::mat4 ShadowMap::lightView() {
    return glm::lookAt(glm::vec3(1.0f, 120.0f, 1.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
}

bool ShadowMap::reachesMap(const glm::mat4& model, float radius) {
    // An unknown size counts as reaching the map: a needless draw costs time, a skipped one would
    // lose a shadow.
    if (radius < 0.0f) return true;
    // The lengths of the first three columns are the model's scale along its axes. Taking the
    // largest keeps the sphere around a mesh that is stretched unevenly.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    // The light's projection is orthographic: a sphere stays a sphere, each clip axis
    // scaled by the length of that row of the light's matrix.
    static const glm::mat4 lightVP = lightProjection() * lightView();
    const glm::vec4 centre = lightVP * model[3];
    const float r = radius * scale;
    for (int axis = 0; axis < 3; ++axis) {
        // Across the map, 100 units span the clip range of 2, so the row's length is 0.02. A
        // radius of 5 at scale 2 gives r = 10 and a reach of 0.2: a centre at 1.15 is kept (0.95),
        // one at 1.25 is dropped (1.05).
        const float reach = r * glm::length(glm::vec3(lightVP[0][axis], lightVP[1][axis], lightVP[2][axis]));
        if (centre[axis] - reach > 1.0f || centre[axis] + reach < -1.0f) return false;
    }
    return true;
}

// Clip coordinates -1..1 to texture and depth coordinates 0..1.
glm::mat4 ShadowMap::biasMatrix() {
    // glm takes the values column by column, so the last row written here is the translation. A
    // clip value of -1 becomes -0.5 + 0.5 = 0, and 1 becomes 1.
    return glm::mat4(0.5f, 0.0f, 0.0f, 0.0f,  //
                     0.0f, 0.5f, 0.0f, 0.0f,  //
                     0.0f, 0.0f, 0.5f, 0.0f,  //
                     0.5f, 0.5f, 0.5f, 1.0f);
}

ShadowMap::ShadowMap(WindowSize window, Options::Shadows shadows)
    : chosenShadows(shadows), size(mapSizeFor(shadows)) {
    depthBiasVP = glm::mat4(1.0f);
    viewportWidth = window.width;
    viewportHeight = window.height;

    depthProgram = std::make_unique<ShaderProgram>(data::shader("death.vert"), data::shader("death.frag"));
    glUseProgram(depthProgram->programHandle());

    vertexArrayHandle = GlVertexArray::create();
    glBindVertexArray(vertexArray());
    depthMvpLocation = depthProgram->uniform("depthMVP");

    framebufferHandle = GlFramebuffer::create();
    depthTextureHandle = GlTexture::create();
    allocateMap();
    glBindVertexArray(0);
}

// Reallocating also throws away the map's contents, so an unchanged choice returns early.
// depthBiasVP needs no update, as it does not depend on the map's size.
void ShadowMap::choose(Options::Shadows chosen) {
    if (chosen == chosenShadows) return;
    chosenShadows = chosen;
    size = mapSizeFor(chosen);
    allocateMap();
}

// Needs both handles created and size and chosenShadows already set. Calling it again gives the
// same texture new storage.
void ShadowMap::allocateMap() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
    glBindTexture(GL_TEXTURE_2D, depthTexture());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The default minifying filter expects mipmaps; with this single level the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the depth comparison, so the lit shaders use a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);

    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, depthTexture(), 0);
    // The framebuffer has a depth attachment and no colour one, so colour output is switched off.
    glDrawBuffer(GL_NONE);
    (void)glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Without shadows the pass never runs: the one texel is cleared to the far plane now.
    if (chosenShadows == Options::Shadows::Off) {
        glViewport(0, 0, size, size);
        glClear(GL_DEPTH_BUFFER_BIT);
        glViewport(0, 0, viewportWidth, viewportHeight);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() = default;

void ShadowMap::renderDepthPass(const std::vector<scene::SceneObject*>& casters) {
    glBindVertexArray(vertexArray());
    const glm::mat4 lightVP = lightProjection() * lightView();
    // Without shadows nothing is drawn into the map: it stays at the far plane.
    if (chosenShadows != Options::Shadows::Off) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
        glViewport(0, 0, size, size);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(depthProgram->programHandle());
        for (scene::SceneObject* caster : casters) {
            // A course reaching far beyond the light's box costs nothing there.
            if (!reachesMap(caster->modelMatrix, caster->boundingRadius())) continue;
            const glm::mat4 depthMVP = lightVP * caster->modelMatrix;
            // Set before drawDepth, since the caster's place reaches the depth shader through this
            // uniform.
            glUniformMatrix4fv(depthMvpLocation, 1, GL_FALSE, glm::value_ptr(depthMVP));
            caster->drawDepth();
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewportWidth, viewportHeight);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Takes a world position straight to map coordinates. The world's origin lies on the light's
    // axis, so it lands at (0.5, 0.5) in the texture.
    depthBiasVP = biasMatrix() * lightVP;
    glBindVertexArray(0);
}

}  // namespace pelk
