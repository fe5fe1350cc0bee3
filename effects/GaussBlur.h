#pragma once
#include "game/options/Options.h"
#include "platform/WindowSize.h"
#include "effects/GlowTiles.h"
#include "scene/GlHandle.h"

#include <GL/glew.h>

namespace pelk {

class ShaderProgram;

// The race frame's off-screen target (picture + glow image), three separable
// Gaussian passes over the glow, and the composite into the window.
// The gauss and texture programs it draws with are given to blur() and composite().
// With the bloom at half resolution the glow is halved before the passes and the
// composite stretches it back; with the bloom off there is no target at all: the race
// frame draws straight into the window, its glow output going nowhere.
class GaussBlur {
public:
    // Targets the size of the window; "Fehler bei FBO anlegen" and exit -1 when one is incomplete.
    explicit GaussBlur(WindowSize window, Options::Bloom bloom = Options::Bloom::Full);
    ~GaussBlur();
    GaussBlur(const GaussBlur&) = delete;
    GaussBlur& operator=(const GaussBlur&) = delete;

    // How far one pass carries a pixel, as gauss.frag's widest taps reach.
    static constexpr int acrossReach = 8;
    static constexpr int upDownReach = 6;

    // The scene target bound and cleared (both images), the window's viewport, both
    // images drawn into; the window itself with the bloom off, cleared to alpha 1 and
    // its alpha then kept (composite() ends that).
    void clearScene();
    // What the next draws write: the picture alone, or the picture and the glow.
    void drawPictureOnly() const;
    void drawPictureAndGlow() const;
    // True with the bloom off: the scene is the window.
    bool drawsIntoWindow() const { return bloom == Options::Bloom::Off; }

    // gauss: the blur program ("texture.vert" with "gauss.frag"); result in
    // pingPongTexture(1); horizontal ends false. Nothing with the bloom off.
    void blur(const ShaderProgram& gauss);
    // texture: the compositing program; picture + blurred glow into framebuffer 0.
    // With the bloom off the picture is there already: the window's alpha is written again.
    void composite(const ShaderProgram& texture);

    const Options::Bloom bloom;
    int width = 0;
    int height = 0;
    // The blur's images: the window's size, or half of it (rounded up).
    int blurWidth = 0;
    int blurHeight = 0;
    // All 0 with the bloom off.
    GLuint sceneFramebuffer() const { return sceneFramebufferHandle.get(); }
    GLuint sceneTexture() const { return sceneTextureHandle.get(); }
    GLuint blurSourceTexture() const { return blurSourceTextureHandle.get(); }
    GLuint pingPongFramebuffer(int i) const { return pingPongFramebufferHandles[i].get(); }
    GLuint pingPongTexture(int i) const { return pingPongTextureHandles[i].get(); }
    bool horizontal = false;
    // Filled by the frame render for the next blur(), which shades only its tiles
    // and then sets them back to the whole window.
    GlowTiles glowTiles;
    // Every pixel through every pass, whatever the tiles say (for comparisons).
    bool shadeEverywhere = false;

private:
    GlVertexArray vertexArray;
    GlBuffer quadBuffer;
    GlTexture sceneTextureHandle;
    GlTexture blurSourceTextureHandle;
    GlRenderbuffer depthRenderbuffers[3];  // scene, ping, pong
    GlFramebuffer sceneFramebufferHandle;
    GlBuffer tileBuffer;  // the three passes' tiles, one after the other
    GlFramebuffer pingPongFramebufferHandles[2];
    GlTexture pingPongTextureHandles[2];
};

}  // namespace pelk
