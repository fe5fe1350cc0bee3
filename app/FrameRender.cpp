// The screens, or the race frame: shadow pass, off-screen scene, blur, composite.
#include "app/Game.h"
#include "app/Globals.h"
#include "app/RaceResultLines.h"
#include "app/TextFit.h"
#include "game/race/Rotationposition.h"
#include "effects/GaussBlur.h"
#include "effects/MyCollision.h"
#include "effects/ParticleRenderer.h"
#include "effects/ShadowMap.h"
#include "effects/SkyBox.h"
#include "effects/TextRenderer.h"
#include "game/courses/BestTimes.h"
#include "game/Controls.h"
#include "game/editor/PieceJoint.h"
#include "game/courses/CourseSet.h"
#include "game/input/KeyBindings.h"
#include "game/input/KeyHelp.h"
#include "game/race/PauseState.h"
#include "game/race/Respawn.h"
#include "game/editor/TrackEditor.h"
#include "ghost/Ghost.h"
#include "ghost/GhostSplit.h"
#include "platform/PassHook.h"
#include "scene/Light.h"
#include "scene/Murble.h"
#include "scene/MurbleHead.h"
#include "scene/ShaderProgram.h"
#include "scene/ViewFrustum.h"
#include "track/PieceKinds.h"
#include "track/Ring.h"
#include "track/Track.h"

#include <GL/glew.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <optional>
#include <iterator>
#include <string>
#include <vector>

namespace pelk {

namespace {

// Where the pause and fall notices stand, when they fit from there.
constexpr int noticeX = 250;
constexpr int noticeTop = 340;
constexpr int noticeSize = 24;

// Bright cyan: nothing else in the scene comes near it.
constexpr glm::vec3 selectionColour(0.2f, 1.0f, 1.0f);
// Magenta: where the marble starts, and the way it sets off.
constexpr glm::vec3 startMarkerColour(1.0f, 0.25f, 0.9f);
// Warm yellow: where J would put the next piece.
constexpr glm::vec3 joinPreviewColour(1.0f, 0.85f, 0.2f);

// The longest axis a model matrix stretches by.
float largestScale(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2]))});
}

// A glowing object: its mesh's bounding sphere as its model matrix places it.
void addGlowing(GlowTiles& tiles, const glm::mat4& model, float meshRadius) {
    tiles.addSphere(glm::vec3(model[3]), meshRadius * largestScale(model));
}

void addGlowing(GlowTiles& tiles, const glm::mat4& model, const scene::MeshBuffers& mesh) {
    addGlowing(tiles, model, mesh.radius);
}

void setMatrix(const ShaderProgram* program, const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(program->uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

void setInt(const ShaderProgram* program, const char* name, int value) {
    glUniform1i(program->uniform(name), value);
}

// The lit programs sample the shadow map on unit 4 with the light's biased matrix.
void bindLitFrameUniforms(const ShaderProgram* program) {
    glUseProgram(program->programHandle());
    setMatrix(program, "depthBiasVP", shadowMap->depthBiasVP);
    const GLint sampler = program->uniform("shadowMap");
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, shadowMap->depthTexture());
    glUniform1i(sampler, 4);
    setMatrix(program, "P", projectionMatrix);
    setMatrix(program, "V", viewMatrix);
}

void drawPlaced(const std::vector<ResultLine>& lines) {
    for (const ResultLine& line : lines) textRenderer->drawText(line.text.c_str(), line.x, line.y, line.size);
}

// Overlay text stands on a dark see-through panel, so the scene behind never swallows it.
// The panel darkens the picture only: it adds no glow. across: as wide as the window, so
// that the panel stays put while the lines on it change.
void drawOnPanel(const std::vector<ResultLine>& lines, bool across = false) {
    if (lines.empty()) return;
    ResultBand band = RaceResultLines::band(lines);
    if (across) {
        band.x = 0;
        band.width = TextFit::screenWidth;
    }
    if (gaussBlur) gaussBlur->drawPictureOnly();
    myCollision->drawDarkBand(band.x, band.y, band.width, band.height, 0.6f);
    if (gaussBlur) gaussBlur->drawPictureAndGlow();
    drawPlaced(lines);
}

// In the editor, in place of the race lines: what is edited and how, the notes, the keys.
void drawEditorDisplay() {
    drawOnPanel(TextFit::column(controls->editorTools().statusLines(controls->ticks()), 10, 580,
                                EditorDisplay::statusSize),
                true);
    drawOnPanel({TextFit::single(EditorTools::helpLine(), 10, 6, EditorDisplay::helpSize)}, true);
}

// Lines from the top down, a quarter of their size apart, wrapped to fit.
void drawLines(const std::vector<std::string>& lines, int x, int top, int size) {
    drawPlaced(TextFit::column(lines, x, top, size));
}

// The start picture paints the default keys on their caps: a race key the player moved is
// written over its row's caps instead, on a dark patch, before the row's words.
struct PaintedRow {
    int bottom;           // in drawText's units
    std::string painted;  // what the picture shows
    std::string bound;    // what the player has
};

void drawBoundKeys() {
    const KeyBindings& keys = controls->raceKeys();
    const auto name = [&keys](Action action) { return KeyBindings::keyName(keys.key(action)); };
    // The caps as the picture lays them out: forward, left, back, right in a row, and N.
    const PaintedRow rows[] = {
        {243, "W A S D",
         name(Action::SteerForward) + " " + name(Action::SteerLeft) + " " + name(Action::SteerBack) + " " +
             name(Action::SteerRight)},
        {144, "N", name(Action::QuickRestart)},
    };
    constexpr int left = 70, right = 196, height = 26;
    for (const PaintedRow& row : rows) {
        if (row.bound == row.painted) continue;
        myCollision->drawDarkBand(left, row.bottom - 1, right - left, height, 0.92f);
        const int size = std::clamp((right - left - 6) / std::max(1, static_cast<int>(row.bound.size())), 6, 16);
        textRenderer->drawText(row.bound.c_str(), left + 4, row.bottom + (height - size) / 2, size);
    }
}

// Over the start picture, right of the title: the chosen course, its number in the set,
// the player's record of it and the keys that choose and list. L's course list or H's keys
// take the whole screen while shown.
void drawCourseChoice() {
    const bool keys = controls->picker().showKeys;
    const bool list = controls->picker().courseSet() && controls->picker().showList;
    glClear(keys || list ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    if (keys) {
        drawLines(KeyHelp::lines(controls->raceKeys()), 20, 570, 16);
        return;
    }
    if (list) {
        drawLines(controls->picker().courseSet()->listLines(), 20, 570, 16);
        return;
    }
    drawBoundKeys();
    std::vector<std::string> lines;
    if (controls->picker().courseSet()) lines = controls->picker().courseSet()->startLines(controls->race().bestTime);
    lines.insert(lines.end(), std::begin(KeyHelp::startHint), std::end(KeyHelp::startHint));
    drawLines(lines, 430, 570, 16);
}

// O on the start screen: the options over the start picture. False when not open.
bool drawOptions() {
    const std::vector<std::string> lines = optionsScreenLines();
    if (lines.empty()) return false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawLines(lines, 20, 570, 16);
    return true;
}

// Lines in the middle of the race: what the player can do now.
std::vector<ResultLine> noticeLines(const std::vector<std::string>& lines) {
    return TextFit::centred(lines, noticeX, noticeTop, noticeSize);
}

// Over everything the scene drew: what to do now never hides behind a piece, and the
// editor's display never stands straight on the scene.
void drawNotices() {
    const bool paused = racePausedShown();
    const bool editing = controls->editor().editMode;
    if (!editing && !paused && !controls->respawning().fallNoticeShown()) return;
    glDisable(GL_DEPTH_TEST);
    const std::vector<std::string> options = optionsScreenLines();
    if (editing) {
        drawEditorDisplay();
    } else if (!options.empty()) {
        drawOnPanel(TextFit::column(options, 20, 470, 16));
    } else {
        std::vector<std::string> lines = paused ? PauseState::overlayLines(controls->raceKeys())
                                                  : Respawn::fallNoticeLines(controls->raceKeys());
        if (paused) lines.push_back("O: options");
        if (paused && controls->picker().courseSet() && controls->picker().courseSet()->size() > 1) lines.push_back(RaceResultLines::courseHint);
        drawOnPanel(noticeLines(lines));
    }
    glEnable(GL_DEPTH_TEST);
}

void drawRaceDisplay() {
    // The editor's display comes over the scene, with the notices.
    if (!controls->editor().editMode) {
        textRenderer->drawText(myCollision->rules.elapsedTimeText().c_str(), 10, 575, 20);
        if (controls->picker().courseSet()) drawPlaced({TextFit::single(controls->picker().courseSet()->chosenCourse().name, 420, 575, 20)});
        textRenderer->drawText(myCollision->rules.bestTimeText(controls->race().bestTime).c_str(), 10, 555, 20);
        textRenderer->drawText(myCollision->rules.ringCountText().c_str(), 10, 535, 20);
        const std::string watching = replayWatchingLabel();
        if (!watching.empty()) textRenderer->drawText(watching.c_str(), 420, 555, 20);
    }
    // The split to the best run at the last ring, for a moment, under the race lines.
    if (raceGhost && !controls->editor().editMode) {
        const std::string split = raceGhost->splitText(static_cast<std::uint32_t>(myCollision->rules.raceMilliseconds()));
        if (!split.empty()) textRenderer->drawText(split.c_str(), 10, 480, 20);
    }
    if (controls->switches().showStats) {
        textRenderer->drawText(std::to_string(1.0 / lastFrameSeconds()).c_str(), 10, 505, 20);
        textRenderer->drawText(("geklippt: " + std::to_string(culledCount)).c_str(), 10, 400, 20);
    }
}

// Last of the opaque scene, at the far plane: it fills only what nothing covers.
// There the glow image still holds its cleared black, which is all the sky
// would write to it, so only the picture is written.
void drawSky() {
    gaussBlur->drawPictureOnly();
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(skyBoxProgram->programHandle());
    // Only the rotation reaches the sky, so it never comes closer.
    setMatrix(skyBoxProgram, "view", glm::mat4(glm::mat3(viewMatrix)));
    setMatrix(skyBoxProgram, "projection", projectionMatrix);
    // The cube map goes to the unit its sampler reads, whatever was drawn last.
    glActiveTexture(GL_TEXTURE0);
    skyBox->draw();
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    gaussBlur->drawPictureAndGlow();
}

bool culled(const glm::mat4& model, float radius) {
    return controls->switches().frustumCulling && viewFrustum->testSphere(glm::vec3(model[3]), radius) == Outside;
}

// Whatever F8 says, a mesh whose whole bounding sphere lies outside the view would
// leave no pixel: it is not sent, so pieces out of view cost nothing. The F8 switch
// keeps its own coarser test and its count.
bool outOfSight(const glm::mat4& model, float meshRadius) {
    return viewFrustum->testSphere(glm::vec3(model[3]), meshRadius * largestScale(model)) == Outside;
}

int drawRings() {
    glUseProgram(defaultProgram->programHandle());
    setMatrix(defaultProgram, "view_proj", projectionMatrix * viewMatrix);
    setInt(defaultProgram, "color_texture", 0);
    int drawn = 0;
    for (std::size_t i = 0; i < controls->drawn().rings.size(); ++i) {
        scene::Ring* ring = controls->drawn().rings[i].get();
        if (myCollision->rules.isCollected(static_cast<int>(i))) continue;
        if (culled(ring->modelMatrix, 2.0f)) continue;
        ++drawn;
        if (!ring->look || outOfSight(ring->modelMatrix, ring->look->radius())) continue;
        // The editor's bob is drawn only: the pickup stays where the course has the ring.
        const glm::mat4 pose = ring->drawnPose();
        ring->look->draw(pose, glm::vec3(pose[3]));
        addGlowing(gaussBlur->glowTiles, ring->modelMatrix, ring->look->radius());
    }
    return drawn;
}

int drawPiecesAndLights() {
    bindLitFrameUniforms(normalmapProgram);
    const glm::mat4 viewProjection = projectionMatrix * viewMatrix;
    int drawn = 0;
    for (const auto& object : controls->drawn().pieces) {
        const auto* piece = static_cast<const scene::Track*>(object.get());
        if (culled(piece->modelMatrix, 10.0f)) continue;  // nor its lamp
        ++drawn;
        // Each piece is lit by its own lamp, circling above it.
        glm::mat4 lamp = piece->modelMatrix;
        lamp[3] += glm::vec4(rotationPosition->x, 6.0f, rotationPosition->z, 0.0f);
        if (piece->look && !outOfSight(piece->modelMatrix, piece->look->radius())) {
            piece->look->draw(piece->drawnPose(), glm::vec3(lamp[3]));
        }
        if (outOfSight(lamp, light->mesh.radius)) continue;

        glUseProgram(defaultProgram->programHandle());
        setMatrix(defaultProgram, "view_proj", viewProjection);
        setMatrix(defaultProgram, "model", lamp);
        light->draw();
        addGlowing(gaussBlur->glowTiles, lamp, light->mesh);
    }
    return drawn;
}

// A look's mesh in bright lines over whatever is there, into the picture and not the
// glow. Positions only, through the shadow map's positions-only vertex array.
void drawOutline(const scene::ObjectLook& look, const glm::mat4& model, const glm::vec3& colour) {
    if (outOfSight(model, look.radius())) return;
    gaussBlur->drawPictureOnly();
    glUseProgram(colorProgram->programHandle());
    setMatrix(colorProgram, "MVP", projectionMatrix * viewMatrix * model);
    glUniform3f(colorProgram->uniform("color"), colour.r, colour.g, colour.b);
    glBindVertexArray(shadowMap->vertexArray());
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(-1.0f, -1.0f);  // the lines win over the faces they lie on
    glDepthFunc(GL_LEQUAL);
    look.drawDepth();
    glDepthFunc(GL_LESS);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glPolygonMode(GL_FRONT_AND_BACK, controls->switches().wireframe ? GL_LINE : GL_FILL);
    glBindVertexArray(0);
    gaussBlur->drawPictureAndGlow();
}

// Any piece of a kind lends its look: they all draw the same mesh. Piece i of the course
// is drawn by its drawn piece i.
const scene::ObjectLook* lookOfKind(const Course& course, PieceKind kind) {
    for (std::size_t i = 0; i < course.pieces.size() && i < controls->drawn().pieces.size(); ++i) {
        const auto* piece = static_cast<const scene::Track*>(controls->drawn().pieces[i].get());
        if (piece->look && course.pieces[i].kind == kind) return piece->look.get();
    }
    return nullptr;
}

// Where Enter drops the marble, in the editor: a flat magenta ring round the start and,
// when a piece lies under it, three smaller ones ahead the way the marble sets off.
void drawStartMarker() {
    if (!controls->editor().editMode) return;
    const scene::ObjectLook* ring = controls->startMarkerLook();
    if (!ring) return;
    const glm::vec3 start = TrackEditor::startPoint();
    // The ring mesh stands up along +y: laid flat, it rings the start from above.
    const glm::mat4 flat = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    drawOutline(*ring, glm::translate(glm::mat4(1.0f), start) * flat, startMarkerColour);
    const std::optional<float> heading = controls->startHeading();
    if (!heading) return;
    const glm::vec3 along(std::sin(*heading), 0.0f, std::cos(*heading));
    for (int i = 1; i <= 3; ++i) {
        const float size = 0.7f - 0.15f * static_cast<float>(i);
        const glm::mat4 ahead = glm::translate(glm::mat4(1.0f), start + along * (0.9f * static_cast<float>(i))) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(size)) * flat;
        drawOutline(*ring, ahead, startMarkerColour);
    }
}

// The editor's selection in cyan lines, seen from across the course (the bob alone is
// 0.03 high); with a piece selected, the piece J would join to it in yellow lines.
void drawSelection() {
    if (!controls->editor().editMode) return;
    if (controls->editor().selectRings) {
        if (controls->editor().selectedRing >= controls->drawn().rings.size()) return;
        const scene::Ring* ring = controls->drawn().rings[controls->editor().selectedRing].get();
        if (ring->look) drawOutline(*ring->look, ring->modelMatrix, selectionColour);
        return;
    }
    const Course& course = controls->layout();
    if (controls->editor().selectedPiece >= course.pieces.size() || controls->editor().selectedPiece >= controls->drawn().pieces.size()) return;
    const auto* piece = static_cast<const scene::Track*>(controls->drawn().pieces[controls->editor().selectedPiece].get());
    if (!piece->look) return;
    const CoursePiece& selected = course.pieces[controls->editor().selectedPiece];
    drawOutline(*piece->look, selected.placement, selectionColour);
    const PieceKind next = controls->editorTools().joinKind;
    const scene::ObjectLook* nextLook = lookOfKind(course, next);
    if (!nextLook) nextLook = controls->joinPreviewLook(next);
    if (nextLook) drawOutline(*nextLook, joinedPlacement(selected.placement, selected.kind), joinPreviewColour);
}

// A ghost's marble: no head, no shadow, no body; see-through (the constant blend colour's
// alpha is its opacity, and a constant-colour source tints it) and never hiding what lies
// behind it.
void drawSeeThroughMarble(const glm::mat4& pose, const glm::vec4& blendColour, GLenum sourceFactor) {
    bindLitFrameUniforms(lampertPhongProgram);
    glEnable(GL_BLEND);
    glBlendColor(blendColour.r, blendColour.g, blendColour.b, blendColour.a);
    glBlendFunc(sourceFactor, GL_ONE_MINUS_CONSTANT_ALPHA);
    glDepthMask(GL_FALSE);
    murble->drawBody(pose);
    addGlowing(gaussBlur->glowTiles, pose, murble->mesh);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The best run's marble.
void drawGhost() {
    if (!raceGhost || !controls->switches().showGhost || controls->editor().editMode) return;
    glm::mat4 pose(1.0f);
    if (!raceGhost->modelMatrix(static_cast<std::uint32_t>(myCollision->rules.raceMilliseconds()), pose)) return;
    drawSeeThroughMarble(pose, glm::vec4(0.0f, 0.0f, 0.0f, 0.4f), GL_CONSTANT_ALPHA);
}

// The autopilot's run of the course: as the best run's ghost, tinted blue, so the two
// never look alike.
void drawAuthorGhost() {
    if (!raceGhost || !controls->switches().showAuthorGhost || controls->editor().editMode) return;
    glm::mat4 pose(1.0f);
    if (!raceGhost->authorModelMatrix(static_cast<std::uint32_t>(myCollision->rules.raceMilliseconds()), pose)) return;
    drawSeeThroughMarble(pose, glm::vec4(0.15f, 0.35f, 0.9f, 0.4f), GL_CONSTANT_COLOR);
}

// Over the win or lose picture: the race just run against the best it met, and the ghost,
// on a dark band so that light parts of the picture never swallow the text.
void drawRaceResult() {
    // The picture filled the depth buffer at the text's own depth.
    glClear(GL_DEPTH_BUFFER_BIT);
    RaceResult result;
    // The medal the run just earned, won or lost, or the next one to aim for; B's win has no
    // run and shows the best time's.
    if (controls->picker().courseSet()) {
        const bool won = myCollision->rules.state == GameState::Won;
        result.medalLine = controls->picker().courseSet()->medalLine(
            won || myCollision->rules.hasResult, myCollision->rules.hasResult ? myCollision->rules.resultTime : controls->race().bestTime);
    }
    // Left and Right lead on to the other courses: after a win, the next one first.
    if (controls->picker().courseSet() && controls->picker().courseSet()->size() > 1) {
        result.courseHint = myCollision->rules.state == GameState::Won ? RaceResultLines::winCourseHint
                                                                 : RaceResultLines::courseHint;
    }
    result.hasResult = myCollision->rules.hasResult;
    result.time = myCollision->rules.resultTime;
    result.bestBefore = myCollision->rules.resultBestBefore;
    result.lost = myCollision->rules.state == GameState::Lost;
    result.hasGhost = raceGhost && raceGhost->hasGhost();
    if (result.hasGhost) result.ghostTime = raceGhost->bestRun().finishTime;
    const std::vector<ResultLine> lines = RaceResultLines::lines(result);
    if (lines.empty()) return;
    const ResultBand band = RaceResultLines::band(lines);
    myCollision->drawDarkBand(band.x, band.y, band.width, band.height);
    for (const ResultLine& line : lines) textRenderer->drawText(line.text.c_str(), line.x, line.y, line.size);
}

void drawRaceFrame() {
    // The pieces and the marble cast shadows; the course itself is left as it is.
    std::vector<scene::SceneObject*> casters;
    casters.reserve(controls->drawn().pieces.size() + 1);
    for (const auto& piece : controls->drawn().pieces) casters.push_back(piece.get());
    casters.push_back(murble);
    shadowMap->renderDepthPass(casters);
    passDone("shadow");

    gaussBlur->clearScene();
    // What writes glow says where, as it draws. In wireframe the blur's own
    // quad is part of the picture, so it is drawn whole.
    GlowTiles& glowTiles = gaussBlur->glowTiles;
    glowTiles.begin(viewMatrix, projectionMatrix);
    if (controls->switches().wireframe) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glowTiles.addEverything();
    }
    passDone("clear");

    drawRaceDisplay();
    passDone("text");

    bindLitFrameUniforms(lampertPhongProgram);
    murble->draw();
    addGlowing(glowTiles, murble->modelMatrix, murble->mesh);
    addGlowing(glowTiles, murble->head->modelMatrix, murble->head->mesh);
    passDone("marble");

    int drawn = drawRings();
    passDone("rings");
    drawn += drawPiecesAndLights();
    drawSelection();
    drawStartMarker();
    culledCount = static_cast<int>(controls->drawn().rings.size() + controls->drawn().pieces.size()) - drawn;
    passDone("pieces");
    drawSky();
    passDone("sky");
    drawGhost();
    drawAuthorGhost();

    particleRenderer->cameraView = viewMatrix;
    particleRenderer->cameraProjection = projectionMatrix;
    particleRenderer->draw();
    // A sprite's corners lie half its size along the camera's right and up axes.
    const ParticlePool& sparks = particleRenderer->pool;
    for (int i = 0; i < sparks.particleCount; ++i) {
        const float* centreAndSize = &sparks.positionSizeData[static_cast<std::size_t>(i) * 4];
        glowTiles.addFacingSquare(glm::vec3(centreAndSize[0], centreAndSize[1], centreAndSize[2]),
                                  0.5f * centreAndSize[3]);
    }
    passDone("particles");
    drawNotices();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gaussBlur->blur(*gaussProgram);
    passDone("blur");
    glEnable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gaussBlur->composite(*textureProgram);
    passDone("composite");
}

}  // namespace

void drawRaceFrameOnce() { drawRaceFrame(); }

void renderFrame() {
    switch (myCollision->rules.state) {
        case GameState::Start:
            myCollision->drawStartScreen();
            if (drawOptions()) return;
            drawCourseChoice();
            return;
        case GameState::Won:
            myCollision->drawWinScreen();
            drawRaceResult();
            return;
        case GameState::Lost:
            myCollision->drawLoseScreen();
            drawRaceResult();
            return;
        case GameState::Playing:
            drawRaceFrame();
            return;
    }
}

}  // namespace pelk
