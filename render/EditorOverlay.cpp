/*
 * Draws the editor's outlines and text over a finished scene. drawSelection and drawStartMarker
 * choose a look, a model matrix and a colour, and hand them to drawOutline, which does the GL work
 * and sets the state back for whoever draws next. Both do nothing outside edit mode, but
 * drawDisplay makes no such check, so its caller must decide when it applies. What is selected,
 * drawn and written is asked of the controls on every call, and the overlay keeps only references,
 * so the objects it was built with must outlive it.
 */
#include "render/EditorOverlay.h"

#include "render/FrameView.h"
#include "render/HudRenderer.h"
#include "render/OutOfSight.h"
#include "render/TextFit.h"
#include "effects/GaussBlur.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "game/editor/EditorDisplay.h"
#include "game/editor/EditorTools.h"
#include "game/editor/PieceJoint.h"
#include "game/editor/TrackEditor.h"
#include "scene/ShaderProgram.h"
#include "track/DrawnCourse.h"
#include "track/PieceKinds.h"
#include "track/Ring.h"
#include "track/Track.h"

#include <GL/glew.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <optional>

namespace pelk {

namespace {

// Bright cyan: nothing else in the scene comes near it.
constexpr glm::vec3 selectionColour(0.2f, 1.0f, 1.0f);
// Magenta: where the marble starts, and the way it sets off.
constexpr glm::vec3 startMarkerColour(1.0f, 0.25f, 0.9f);
// Warm yellow: where J would put the next piece.
constexpr glm::vec3 joinPreviewColour(1.0f, 0.85f, 0.2f);

// Any piece of a kind lends its look: they all draw the same mesh. Piece i of the course
// is drawn by its drawn piece i.
const scene::ObjectLook* lookOfKind(const DrawnCourse& drawn, const Course& course, PieceKind kind) {
    // The drawn list may be shorter than the course, so both sizes bound the index. The cast is
    // unchecked: every drawn piece has to be a scene::Track.
    for (std::size_t i = 0; i < course.pieces.size() && i < drawn.pieces.size(); ++i) {
        const auto* piece = static_cast<const scene::Track*>(drawn.pieces[i].get());
        // A piece without a look is passed over, as a later one of the same kind may have it.
        if (piece->look && course.pieces[i].kind == kind) return piece->look.get();
    }
    return nullptr;
}

}  // namespace

EditorOverlay::EditorOverlay(ShaderProgram& outlineProgram, const ShadowMap& shadows,
                             const std::unique_ptr<GaussBlur>& gaussBlur, Controls& controller,
                             const ViewFrustum& viewFrustum, const HudRenderer& text)
    : colorProgram(outlineProgram),
      shadowMap(shadows),
      blur(gaussBlur),
      controls(controller),
      frustum(viewFrustum),
      hud(text) {}

void EditorOverlay::drawOutline(const FrameView& frame, const scene::ObjectLook& look, const glm::mat4& model,
                                const glm::vec3& colour) const {
    // Tested before any state is changed, so leaving here needs no restoring.
    if (outOfSight(frustum, model, look.radius())) return;
    // Must be paired with drawPictureAndGlow at the end, or what is drawn afterwards would stay
    // out of the glow.
    blur->drawPictureOnly();
    glUseProgram(colorProgram.programHandle());
    const glm::mat4 mvp = frame.projection * frame.view * model;
    glUniformMatrix4fv(colorProgram.uniform("MVP"), 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform3f(colorProgram.uniform("color"), colour.r, colour.g, colour.b);
    glBindVertexArray(shadowMap.vertexArray());
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(-1.0f, -1.0f);  // the lines win over the faces they lie on
    // The mesh may already have filled the depth buffer at this very depth; GL_LESS would reject
    // lines that come out equal.
    glDepthFunc(GL_LEQUAL);
    look.drawDepth();
    // The state is put back to fixed values, not to ones read beforehand: GL_LESS, no line offset,
    // and the polygon mode the wireframe switch asks for. A caller that uses another depth
    // function must set it again.
    glDepthFunc(GL_LESS);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glPolygonMode(GL_FRONT_AND_BACK, controls.switches().wireframe ? GL_LINE : GL_FILL);
    glBindVertexArray(0);
    blur->drawPictureAndGlow();
}

void EditorOverlay::drawStartMarker(const FrameView& frame) const {
    if (!controls.editor().editMode) return;
    const scene::ObjectLook* ring = controls.startMarkerLook();
    if (!ring) return;
    const glm::vec3 start = TrackEditor::startPoint();
    // The ring mesh stands up along +y: laid flat, it rings the start from above.
    const glm::mat4 flat = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    // The matrices act from right to left: the ring is laid flat about its own centre, then moved
    // to the start.
    drawOutline(frame, *ring, glm::translate(glm::mat4(1.0f), start) * flat, startMarkerColour);
    const std::optional<float> heading = controls.startHeading();
    if (!heading) return;
    // The heading is an angle in radians from +z towards +x: 0 gives (0, 0, 1) and half pi gives
    // (1, 0, 0). The arrow of rings stays level.
    const glm::vec3 along(std::sin(*heading), 0.0f, std::cos(*heading));
    for (int i = 1; i <= 3; ++i) {
        // The rings shrink as they lead away: sizes 0.55, 0.4 and 0.25 at distances 0.9, 1.8 and
        // 2.7.
        const float size = 0.7f - 0.15f * static_cast<float>(i);
        // The scale comes before the move, so it shrinks the ring and not its distance from the
        // start.
        const glm::mat4 ahead = glm::translate(glm::mat4(1.0f), start + along * (0.9f * static_cast<float>(i))) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(size)) * flat;
        drawOutline(frame, *ring, ahead, startMarkerColour);
    }
}

void EditorOverlay::drawSelection(const FrameView& frame) const {
    if (!controls.editor().editMode) return;
    if (controls.editor().selectRings) {
        // The index can lie past the end, as 0 does when there are no rings; then nothing is
        // outlined.
        if (controls.editor().selectedRing >= controls.drawn().rings.size()) return;
        const scene::Ring* ring = controls.drawn().rings[controls.editor().selectedRing].get();
        // A ring is placed by its drawn object's matrix, while a piece below is placed by the
        // course's own entry.
        if (ring->look) drawOutline(frame, *ring->look, ring->modelMatrix, selectionColour);
        return;
    }
    const Course& course = controls.layout();
    const DrawnCourse& drawn = controls.drawn();
    const std::uint32_t selectedPiece = controls.editor().selectedPiece;
    // The index is used on both lists, so it has to fit both.
    if (selectedPiece >= course.pieces.size() || selectedPiece >= drawn.pieces.size()) return;
    const auto* piece = static_cast<const scene::Track*>(drawn.pieces[selectedPiece].get());
    if (!piece->look) return;
    const CoursePiece& selected = course.pieces[selectedPiece];
    drawOutline(frame, *piece->look, selected.placement, selectionColour);
    const PieceKind next = controls.editorTools().joinKind;
    // A look already in the course is borrowed first; the controls are asked for one only when no
    // drawn piece of that kind has it. If that gives none either, the preview is left out.
    const scene::ObjectLook* nextLook = lookOfKind(drawn, course, next);
    if (!nextLook) nextLook = controls.joinPreviewLook(next);
    // The place follows from the selected piece's placement and kind alone. This only draws: the
    // course gains no piece.
    if (nextLook) drawOutline(frame, *nextLook, joinedPlacement(selected.placement, selected.kind), joinPreviewColour);
}

void EditorOverlay::drawDisplay() const {
    // The text must show whatever depth the scene left behind. The test is switched on again at
    // the end, without asking how it was before.
    glDisable(GL_DEPTH_TEST);
    hud.drawOnPanel(TextFit::column(controls.editorTools().statusLines(controls.ticks()), 10, 580,
                                    EditorDisplay::statusSize),
                    true);
    // The help line gets a panel of its own, apart from the status lines, so their number doesn't
    // move it.
    hud.drawOnPanel({TextFit::single(EditorTools::helpLine(), 10, 6, EditorDisplay::helpSize)}, true);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace pelk
