#pragma once
// What the editor draws over the race frame: the selection in bright lines, the join
// preview beside it, the start marker, and the editor's display in place of the race lines.
#include <glm/glm.hpp>

#include <memory>

namespace pelk {

class Controls;
class GaussBlur;
class HudRenderer;
class ShaderProgram;
class ShadowMap;
class ViewFrustum;
struct FrameView;
namespace scene {
class ObjectLook;
}  // namespace scene

class EditorOverlay {
public:
    // The outlines are drawn by colorProgram through the shadow map's positions-only
    // vertex array; blur is its owner's slot (made again on a new size or bloom).
    EditorOverlay(ShaderProgram& colorProgram, const ShadowMap& shadowMap, const std::unique_ptr<GaussBlur>& blur,
                  Controls& controls, const ViewFrustum& frustum, const HudRenderer& hud);

    // The editor's selection in cyan lines, seen from across the course (the bob alone is
    // 0.03 high); with a piece selected, the piece J would join to it in yellow lines.
    void drawSelection(const FrameView& frame) const;
    // Where Enter drops the marble, in the editor: a flat magenta ring round the start and,
    // when a piece lies under it, three smaller ones ahead the way the marble sets off.
    void drawStartMarker(const FrameView& frame) const;
    // In the editor, in place of the race lines and over everything the scene drew: what is
    // edited and how, the notes, the keys.
    void drawDisplay() const;

private:
    // A look's mesh in bright lines over whatever is there, into the picture and not the glow.
    void drawOutline(const FrameView& frame, const scene::ObjectLook& look, const glm::mat4& model,
                     const glm::vec3& colour) const;

    ShaderProgram& colorProgram;
    const ShadowMap& shadowMap;
    const std::unique_ptr<GaussBlur>& blur;
    Controls& controls;
    const ViewFrustum& frustum;
    const HudRenderer& hud;
};

}  // namespace pelk
