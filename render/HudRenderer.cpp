#include "render/HudRenderer.h"

#include "render/FrameView.h"
#include "render/TextFit.h"
#include "effects/GaussBlur.h"
#include "effects/MyCollision.h"
#include "effects/TextRenderer.h"
#include "game/Controls.h"
#include "game/courses/CourseSet.h"
#include "game/input/KeyBindings.h"
#include "game/input/KeyHelp.h"
#include "game/race/PauseState.h"
#include "game/race/Respawn.h"
#include "ghost/Ghost.h"
#include "ghost/GhostSplit.h"

#include <GL/glew.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace pelk {

namespace {

// Where the pause and fall notices stand, when they fit from there.
constexpr int noticeX = 250;
constexpr int noticeTop = 340;
constexpr int noticeSize = 24;

// Lines in the middle of the race: what the player can do now.
std::vector<ResultLine> noticeLines(const std::vector<std::string>& lines) {
    return TextFit::centred(lines, noticeX, noticeTop, noticeSize);
}

// The start picture paints the default keys on their caps: a race key the player moved is
// written over its row's caps instead, on a dark patch, before the row's words.
struct PaintedRow {
    int bottom;           // in drawText's units
    std::string painted;  // what the picture shows
    std::string bound;    // what the player has
};

}  // namespace

HudRenderer::HudRenderer(TextRenderer& textRenderer, MyCollision& myCollision, Controls& controller,
                         const std::unique_ptr<GaussBlur>& gaussBlur, const std::unique_ptr<ghost::Ghost>& raceGhost)
    : text(textRenderer), screens(myCollision), controls(controller), blur(gaussBlur), ghost(raceGhost) {}

void HudRenderer::drawPlaced(const std::vector<ResultLine>& lines) const {
    for (const ResultLine& line : lines) text.drawText(line.text.c_str(), line.x, line.y, line.size);
}

void HudRenderer::drawOnPanel(const std::vector<ResultLine>& lines, bool across) const {
    if (lines.empty()) return;
    ResultBand band = RaceResultLines::band(lines);
    if (across) {
        band.x = 0;
        band.width = TextFit::screenWidth;
    }
    if (blur) blur->drawPictureOnly();
    screens.drawDarkBand(band.x, band.y, band.width, band.height, 0.6f);
    if (blur) blur->drawPictureAndGlow();
    drawPlaced(lines);
}

void HudRenderer::drawLines(const std::vector<std::string>& lines, int x, int top, int size) const {
    drawPlaced(TextFit::column(lines, x, top, size));
}

void HudRenderer::drawBoundKeys() const {
    const KeyBindings& keys = controls.raceKeys();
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
        screens.drawDarkBand(left, row.bottom - 1, right - left, height, 0.92f);
        const int size = std::clamp((right - left - 6) / std::max(1, static_cast<int>(row.bound.size())), 6, 16);
        text.drawText(row.bound.c_str(), left + 4, row.bottom + (height - size) / 2, size);
    }
}

void HudRenderer::drawCourseChoice() const {
    const bool keys = controls.picker().showKeys;
    const bool list = controls.picker().courseSet() && controls.picker().showList;
    glClear(keys || list ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    if (keys) {
        drawLines(KeyHelp::lines(controls.raceKeys()), 20, 570, 16);
        return;
    }
    if (list) {
        drawLines(controls.picker().courseSet()->listLines(), 20, 570, 16);
        return;
    }
    drawBoundKeys();
    std::vector<std::string> lines;
    if (controls.picker().courseSet()) lines = controls.picker().courseSet()->startLines(controls.race().bestTime);
    lines.insert(lines.end(), std::begin(KeyHelp::startHint), std::end(KeyHelp::startHint));
    drawLines(lines, 430, 570, 16);
}

bool HudRenderer::drawOptions(const FrameView& frame) const {
    if (frame.optionsLines.empty()) return false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawLines(frame.optionsLines, 20, 570, 16);
    return true;
}

void HudRenderer::drawNotices(const FrameView& frame) const {
    const bool paused = frame.paused;
    if (!paused && !controls.respawning().fallNoticeShown()) return;
    glDisable(GL_DEPTH_TEST);
    if (!frame.optionsLines.empty()) {
        drawOnPanel(TextFit::column(frame.optionsLines, 20, 470, 16));
    } else {
        std::vector<std::string> lines = paused ? PauseState::overlayLines(controls.raceKeys())
                                                : Respawn::fallNoticeLines(controls.raceKeys());
        if (paused) lines.push_back("O: options");
        if (paused && controls.picker().courseSet() && controls.picker().courseSet()->size() > 1) lines.push_back(RaceResultLines::courseHint);
        drawOnPanel(noticeLines(lines));
    }
    glEnable(GL_DEPTH_TEST);
}

void HudRenderer::drawRaceDisplay(const FrameView& frame, int culledCount) const {
    const RaceRules& rules = screens.rules;
    // The editor's display comes over the scene, with the notices.
    if (!controls.editor().editMode) {
        text.drawText(rules.elapsedTimeText().c_str(), 10, 575, 20);
        if (controls.picker().courseSet()) drawPlaced({TextFit::single(controls.picker().courseSet()->chosenCourse().name, 420, 575, 20)});
        text.drawText(rules.bestTimeText(controls.race().bestTime).c_str(), 10, 555, 20);
        text.drawText(rules.ringCountText().c_str(), 10, 535, 20);
        if (!frame.watchingLabel.empty()) text.drawText(frame.watchingLabel.c_str(), 420, 555, 20);
    }
    // The split to the best run at the last ring, for a moment, under the race lines.
    if (ghost && !controls.editor().editMode) {
        const std::string split = ghost->splitText(static_cast<std::uint32_t>(rules.raceMilliseconds()));
        if (!split.empty()) text.drawText(split.c_str(), 10, 480, 20);
    }
    if (controls.switches().showStats) {
        text.drawText(std::to_string(1.0 / frame.frameSeconds).c_str(), 10, 505, 20);
        text.drawText(("geklippt: " + std::to_string(culledCount)).c_str(), 10, 400, 20);
    }
}

void HudRenderer::drawRaceResult() const {
    const RaceRules& rules = screens.rules;
    // The picture filled the depth buffer at the text's own depth.
    glClear(GL_DEPTH_BUFFER_BIT);
    RaceResult result;
    // The medal the run just earned, won or lost, or the next one to aim for; B's win has no
    // run and shows the best time's.
    if (controls.picker().courseSet()) {
        const bool won = rules.state == GameState::Won;
        result.medalLine =
            controls.picker().courseSet()->medalLine(won || rules.hasResult, rules.hasResult ? rules.resultTime : controls.race().bestTime);
    }
    // Left and Right lead on to the other courses: after a win, the next one first.
    if (controls.picker().courseSet() && controls.picker().courseSet()->size() > 1) {
        result.courseHint =
            rules.state == GameState::Won ? RaceResultLines::winCourseHint : RaceResultLines::courseHint;
    }
    result.hasResult = rules.hasResult;
    result.time = rules.resultTime;
    result.bestBefore = rules.resultBestBefore;
    result.lost = rules.state == GameState::Lost;
    result.hasGhost = ghost && ghost->hasGhost();
    if (result.hasGhost) result.ghostTime = ghost->bestRun().finishTime;
    const std::vector<ResultLine> lines = RaceResultLines::lines(result);
    if (lines.empty()) return;
    const ResultBand band = RaceResultLines::band(lines);
    screens.drawDarkBand(band.x, band.y, band.width, band.height);
    for (const ResultLine& line : lines) text.drawText(line.text.c_str(), line.x, line.y, line.size);
}

}  // namespace pelk
