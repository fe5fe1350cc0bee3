// The race display read back from the race frame's sharp picture: each expected line is
// drawn again alone on a cleared target, and the frame must show the same glyph pixels
// at the same place (a line left out, moved or with other text does not).
#include "app/Game.h"
#include "render/RaceResultLines.h"
#include "render/TextFit.h"
#include "game/courses/CourseSet.h"
#include "tests/support/GameNames.h"
#include "effects/GaussBlur.h"
#include "effects/MyCollision.h"
#include "effects/TextRenderer.h"
#include "game/Controls.h"
#include "game/race/PauseState.h"
#include "game/race/Respawn.h"
#include "physics/PhysicsWorld.h"
#include "tests/support/StagedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace pelk {
namespace {

// The scene target's first colour image, RGBA, bottom row first.
std::vector<unsigned char> readSceneTexture() {
    const auto& gaussBlur = test::SharedGameTest::shared().gaussBlur;
    std::vector<unsigned char> rgba(static_cast<size_t>(gaussBlur->width) * gaussBlur->height * 4);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gaussBlur->sceneTexture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// One line alone, as the race display would draw it, on the cleared scene target.
std::vector<unsigned char> drawAlone(const std::string& text, int y, int x = 10, int size = 20) {
    const auto& gaussBlur = test::SharedGameTest::shared().gaussBlur;
    TextRenderer* textRenderer = test::SharedGameTest::shared().textRenderer;
    glBindFramebuffer(GL_FRAMEBUFFER, gaussBlur->sceneFramebuffer());
    glViewport(0, 0, gaussBlur->width, gaussBlur->height);
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, both);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    textRenderer->drawText(text.c_str(), x, y, size);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return readSceneTexture();
}

// Of the glyph pixels of the line drawn alone, the share the frame shows alike.
double shareShown(const std::vector<unsigned char>& frame, const std::vector<unsigned char>& alone, int& glyphPixels) {
    int matching = 0;
    glyphPixels = 0;
    for (std::size_t i = 0; i + 3 < alone.size(); i += 4) {
        if (std::max({alone[i], alone[i + 1], alone[i + 2]}) < 60) continue;
        ++glyphPixels;
        bool same = true;
        for (int c = 0; c < 3; ++c) same = same && std::abs(frame[i + c] - alone[i + c]) <= 16;
        matching += same ? 1 : 0;
    }
    return glyphPixels ? static_cast<double>(matching) / glyphPixels : 0.0;
}

void parkMarbleFarFromTheRings(float height = 100.0f) {
    PhysicsWorld* physicsWorld = test::SharedGameTest::shared().physicsWorld;
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(60, height, 60));
    physicsWorld->marbleBody->setWorldTransform(pose);
    physicsWorld->marbleBody->getMotionState()->setWorldTransform(pose);
    physicsWorld->marbleBody->setLinearVelocity(btVector3(0, 0, 0));
}

class RaceDisplayTest : public test::SharedGameTest {};

TEST_F(RaceDisplayTest, ShowsTheRaceLinesAndWithStatisticsTheTwoMore) {
    struct Line {
        std::string text;
        int y;
    };
    const std::string rings = "3/" + std::to_string(controls->drawn().rings.size());
    // A quarter of a second into the race, whose last sub-step began 14 sub-steps (233 ms)
    // in; the controller's best time 01:23:45 (the referee's is 00:05:00); the count of the
    // frame before, 37.
    const std::vector<Line> race = {{"00:00:23", 575}, {"01:23:45", 555}, {rings, 535}};
    const std::vector<Line> statistics = {{"4.000000", 505}, {"geklippt: 37", 400}};
    for (const bool showStats : {false, true}) {
        SCOPED_TRACE(showStats ? "statistics on" : "statistics off");
        controls->switches().showStats = showStats;
        controls->switches().frustumCulling = false;
        controls->editor().editMode = false;
        controls->race().bestTime = 83456.0;
        controls->startRace(false);
        myCollision->rules.bestTime = 5000.0;
        myCollision->rules.collectedRings = {2, 7, 15};
        parkMarbleFarFromTheRings();
        raceFrame->culledCount = 37;

        game->frame(0.25);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ASSERT_EQ(myCollision->rules.state, GameState::Playing);
        // The three taken rings were not drawn: this frame's count, for the next frame's line.
        EXPECT_EQ(raceFrame->culledCount, 3);
        const std::vector<unsigned char> frame = readSceneTexture();

        std::vector<Line> lines = race;
        lines.insert(lines.end(), statistics.begin(), statistics.end());
        for (const Line& line : lines) {
            const bool shown = showStats || line.y > 520;
            SCOPED_TRACE("\"" + line.text + "\" at " + std::to_string(line.y));
            int glyphPixels = 0;
            const double share = shareShown(frame, drawAlone(line.text, line.y), glyphPixels);
            ASSERT_GT(glyphPixels, 200);
            if (shown) {
                EXPECT_GT(share, 0.97) << "line missing, moved or with other text";
            } else {
                EXPECT_LT(share, 0.5) << "shown without statistics";
            }
        }
    }
    controls->switches().showStats = false;
}

// Paused, the lines that say how to go on; fallen off the course, the line naming the key
// that puts the marble back; neither in a race going on.
TEST_F(RaceDisplayTest, ThePauseAndAFallEachShowTheirLinesInTheMiddle) {
    // The pause's own lines, then the options key and where Left and Right lead.
    std::vector<std::string> pauseLines = PauseState::overlayLines();
    pauseLines.push_back("O: options");
    if (controls->picker().courseSet() && controls->picker().courseSet()->size() > 1) pauseLines.push_back(RaceResultLines::courseHint);
    const std::vector<std::string> fallLines = Respawn::fallNoticeLines();
    enum class Shown { Nothing, Pause, Fall };
    for (const Shown shown : {Shown::Nothing, Shown::Pause, Shown::Fall}) {
        SCOPED_TRACE(shown == Shown::Nothing ? "racing" : shown == Shown::Pause ? "paused" : "fallen");
        controls->editor().editMode = false;
        controls->switches().frustumCulling = false;
        controls->startRace(false);
        // Below the course's lowest piece, above the ground: fallen.
        parkMarbleFarFromTheRings(shown == Shown::Fall ? 10.0f : 100.0f);
        game->frame(1.0 / 60.0);
        if (shown == Shown::Pause) controls->pausing().toggle(false);
        game->frame(1.0 / 60.0);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ASSERT_EQ(myCollision->rules.state, GameState::Playing);
        const std::vector<unsigned char> frame = readSceneTexture();
        const auto check = [&](const std::vector<std::string>& lines, bool expected) {
            // From x = 250, or centred where the widest would not fit from there.
            for (const ResultLine& placed : TextFit::centred(lines, 250, 340, 24)) {
                const std::string& line = placed.text;
                SCOPED_TRACE("\"" + line + "\"");
                int glyphPixels = 0;
                const double share =
                    shareShown(frame, drawAlone(line, placed.y, placed.x, placed.size), glyphPixels);
                ASSERT_GT(glyphPixels, 100);
                if (expected) {
                    EXPECT_GT(share, 0.97);
                } else {
                    EXPECT_LT(share, 0.5);
                }
            }
        };
        check(pauseLines, shown == Shown::Pause);
        check(fallLines, shown == Shown::Fall);
        if (controls->pausing().paused()) controls->pausing().toggle(false);
    }
}

}  // namespace
}  // namespace pelk
