/*
 * Turns the pool's packed particles into camera-facing quads with a single instanced draw.
 * simulate ages and sorts the pool on the CPU; draw then streams the packed arrays into two
 * buffers and hands the shader the camera's axes to spread a shared quad along. The two meet in
 * pool and cameraView, so the stored view decides both the sort order and the picture. update and
 * drawDepth do nothing: particles advance only when simulate is called.
 */
#include "effects/ParticleRenderer.h"

#include "platform/DataPaths.h"
#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"
#include "scene/VertexLayout.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace pelk::scene {

namespace {

// Corners in triangle-strip order: bottom left, bottom right, top left, top right. Four vertices
// thus give both triangles of a quad of side 1 centred on the particle.
const float kBillboardVertices[12] = {-0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f};
// Room for the full pool: 20000 particles of four 4-byte floats take 320000 bytes, so a live
// prefix of up to maxParticles fits.
constexpr GLsizeiptr kPositionSizeBytes = static_cast<GLsizeiptr>(ParticlePool::maxParticles) * 4 * sizeof(float);
constexpr GLsizeiptr kColourBytes = static_cast<GLsizeiptr>(ParticlePool::maxParticles) * 4;

}  // namespace

ParticleRenderer::ParticleRenderer(const glm::mat4& model, WindowSize window, SceneAssets& assets)
    : SceneObject(model) {
    // Placeholders until the first draw hands over the real camera.
    cameraView = glm::mat4(1.0f);
    cameraProjection = glm::perspective(glm::radians(45.0f), window.aspect(), 0.1f, 100.0f);

    vertexArray = GlVertexArray::create();
    glBindVertexArray(vertexArray.get());

    particleProgram = std::make_unique<ShaderProgram>(data::shader("Particle.vert"),
                                                      data::shader("Particle.frag"));
    camRightLocation = particleProgram->uniform("camRightWorld");
    camUpLocation = particleProgram->uniform("camUpWorld");
    vpLocation = particleProgram->uniform("VP");
    samplerLocation = particleProgram->uniform("sampler");

    particleTexture = assets.texture(data::texture("particle.png"));

    billboard = GlBuffer::create();
    glBindBuffer(GL_ARRAY_BUFFER, billboard.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(kBillboardVertices), kBillboardVertices, GL_STATIC_DRAW);
    positionSizes = GlBuffer::create();
    glBindBuffer(GL_ARRAY_BUFFER, positionSizeBuffer());
    // The null pointer reserves storage without filling it; the contents arrive in draw.
    glBufferData(GL_ARRAY_BUFFER, kPositionSizeBytes, nullptr, GL_STREAM_DRAW);
    colours = GlBuffer::create();
    glBindBuffer(GL_ARRAY_BUFFER, colourBuffer());
    glBufferData(GL_ARRAY_BUFFER, kColourBytes, nullptr, GL_STREAM_DRAW);

    glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() = default;

void ParticleRenderer::update(float) {}

void ParticleRenderer::drawDepth() {}

// The last column of the inverted view is the camera's position in the world. While cameraView is
// still the identity, distances are measured from the origin.
void ParticleRenderer::simulate(float dt, const glm::vec3& emitterPosition) {
    // The camera of the previous race frame: the order is one frame late, which is invisible.
    const glm::vec3 cameraPosition = glm::vec3(glm::inverse(cameraView)[3]);
    pool.simulate(dt, emitterPosition, cameraPosition);
}

void ParticleRenderer::draw() {
    glUseProgram(particleProgram->programHandle());
    // Particles are never hidden by the scene, only by each other.
    glClear(GL_DEPTH_BUFFER_BIT);

    // Read on each draw, so a flipped switch shows at the next one. The blend function is not set
    // here: whichever is current applies.
    const bool blending = blendingSwitch ? *blendingSwitch : true;
    if (blending) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }

    glBindVertexArray(vertexArray.get());

    // Orphan, then fill only the live prefix.
    const int count = pool.particleCount;
    glBindBuffer(GL_ARRAY_BUFFER, positionSizeBuffer());
    // Fresh storage of the same size spares the upload a wait for a GPU still reading the previous
    // contents. With a count of 0, the upload and the draw below simply do nothing.
    glBufferData(GL_ARRAY_BUFFER, kPositionSizeBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * 4 * sizeof(float),
                    pool.positionSizeData.data());
    glBindBuffer(GL_ARRAY_BUFFER, colourBuffer());
    glBufferData(GL_ARRAY_BUFFER, kColourBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * 4, pool.colourData.data());

    const glm::mat4 viewProjection = cameraProjection * cameraView;

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, particleTexture->handle());
    glUniform1i(samplerLocation, 0);

    // Rows 0 and 1 of the view's rotation: the camera's right and up in world space.
    const glm::mat4& v = cameraView;
    // glm indexes the column first, so row 0 is read as v[0][0], v[1][0], v[2][0].
    glUniform3f(camRightLocation, v[0][0], v[1][0], v[2][0]);
    glUniform3f(camUpLocation, v[0][1], v[1][1], v[2][1]);
    glUniformMatrix4fv(vpLocation, 1, GL_FALSE, glm::value_ptr(viewProjection));

    VertexLayout::feed(0, billboard.get(), 3);
    VertexLayout::feed(1, positionSizeBuffer(), 4);
    // Normalised bytes: a channel of 255 reaches the shader as 1.0.
    VertexLayout::feed(2, colourBuffer(), 4, GL_UNSIGNED_BYTE, GL_TRUE);

    // Divisor 0 steps through the corners vertex by vertex; divisor 1 moves position and colour on
    // once per instance. Without it, the four corners of a quad would read four different
    // particles.
    glVertexAttribDivisor(0, 0);
    glVertexAttribDivisor(1, 1);
    glVertexAttribDivisor(2, 1);

    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);

    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glBindVertexArray(0);
}

}  // namespace pelk::scene
