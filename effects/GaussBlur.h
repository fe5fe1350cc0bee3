#pragma once
#include "platform/WindowSize.h"
#include "effects/GlowTiles.h"

#include <GL/glew.h>

namespace pelk {

class ShaderProgram;

// The race frame's off-screen target (picture + glow image), three separable
// Gaussian passes over the glow, and the composite into the window.
// Uses the shared gaussProgram and textureProgram.
class GaussBlur {
public:
    // Targets the size of the window; "Fehler bei FBO anlegen" and exit -1 when one is incomplete.
    explicit GaussBlur(WindowSize window);
    ~GaussBlur();
    GaussBlur(const GaussBlur&) = delete;
    GaussBlur& operator=(const GaussBlur&) = delete;

    // How far one pass carries a pixel, as gauss.frag's widest taps reach.
    static constexpr int acrossReach = 8;
    static constexpr int upDownReach = 6;

    // gauss: the blur program ("texture.vert" with "gauss.frag"); result in
    // pingPongTextures[1]; horizontal ends false.
    void blur(const ShaderProgram& gauss);
    // texture: the compositing program; picture + blurred glow into framebuffer 0.
    void composite(const ShaderProgram& texture);

    int width = 0;
    int height = 0;
    GLuint sceneFramebuffer = 0;
    GLuint sceneTexture = 0;
    GLuint blurSourceTexture = 0;
    GLuint vertexArray = 0;
    GLuint quadBuffer = 0;
    GLuint pingPongFramebuffers[2] = {0, 0};
    GLuint pingPongTextures[2] = {0, 0};
    bool horizontal = false;
    // Filled by the frame render for the next blur(), which shades only its tiles
    // and then sets them back to the whole window.
    GlowTiles glowTiles;
    // Every pixel through every pass, whatever the tiles say (for comparisons).
    bool shadeEverywhere = false;

private:

    GLuint depthRenderbuffers[3] = {0, 0, 0};  // scene, ping, pong
    GLuint tileBuffer = 0;  // the three passes' tiles, one after the other
};

}  // namespace pelk
