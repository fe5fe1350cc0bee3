// Text that fits and reads: every line of every screen lies inside the window at the
// smallest and the largest size the options offer; wrapping and shrinking keep every word.
// The race clock on screen stands still while paused.
#include "app/Game.h"
#include "tests/support/GameNames.h"
#include "app/PlaceWindow.h"
#include "render/TextFit.h"
#include "effects/MyCollision.h"
#include "effects/TextRenderer.h"
#include "game/Controls.h"
#include "game/courses/CourseSet.h"
#include "game/input/KeyBindings.h"
#include "tests/support/GlContext.h"
#include "tests/support/StagedGame.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace pelk {
namespace {

// Flattens the lines into one list of words. Breaks, indents and repeated blanks vanish, so two
// layouts of a text compare equal when they keep the same words in the same order.
std::vector<std::string> words(const std::vector<std::string>& lines) {
    std::vector<std::string> all;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        for (std::string word; in >> word;) all.push_back(word);
    }
    return all;
}

TEST(TextFit, WrapsAtSpacesKeepingTheIndentAndCutsOnlyAWordWiderThanTheRoom) {
    // The width is a count of characters. At 22, "Backspace back to the" takes 21 and " last"
    // would make 26, so the line breaks there, with the double blank reduced to one. At 20, the
    // four blanks of the indent are repeated on each piece and count towards its width. At 8, the
    // long word keeps six letters and two dots.
    const struct {
        const char* line;
        std::size_t width;
        std::vector<std::string> pieces;
    } cases[] = {
        {"Paused", 10, {"Paused"}},
        {"exactly ten", 11, {"exactly ten"}},
        {"Backspace  back to the last ring", 22, {"Backspace back to the", "last ring"}},
        {"    A 00:23:60 G 00:25:96 S 00:29:50", 20, {"    A 00:23:60 G", "    00:25:96 S", "    00:29:50"}},
        {"Course of the day 2026-12-14", 23, {"Course of the day", "2026-12-14"}},
        {"a verylongwordindeed b", 8, {"a", "verylo..", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<std::string> pieces = TextFit::wrap(c.line, c.width);
        EXPECT_EQ(pieces, c.pieces);
        // The bound is inclusive: "exactly ten" has 11 characters and stays whole at width 11.
        for (const std::string& piece : pieces) EXPECT_LE(piece.size(), c.width);
    }
    // Nothing is lost by wrapping alone.
    EXPECT_EQ(words(TextFit::wrap("one two three four five six", 9)), words({"one two three four five six"}));
}

TEST(TextFit, AColumnTooLongForTheRoomShrinksAndALineTooWideMovesLeftFirst) {
    const std::vector<std::string> many(40, "a line");
    const std::vector<ResultLine> placed = TextFit::column(many, 20, 570, 16);
    // No line may be dropped to make the column fit. Stopping here also keeps front() below from
    // being called on an empty list.
    ASSERT_EQ(placed.size(), many.size());
    EXPECT_LT(placed.front().size, 16);
    for (const ResultLine& line : placed) EXPECT_TRUE(TextFit::fits(line)) << line.text << " at " << line.y;

    // Moving left is enough for this line, so its size must stay 20 and only x may fall.
    const ResultLine moved = TextFit::single("Course of the day 2026-12-14", 420, 575, 20);
    EXPECT_EQ(moved.size, 20);
    EXPECT_LT(moved.x, 420);
    EXPECT_TRUE(TextFit::fits(moved));
    // At x = 10 there is hardly any room to gain on the left, so sixty characters can only fit by
    // a smaller size.
    const ResultLine shrunk = TextFit::single(std::string(60, 'x'), 10, 6, 20);
    EXPECT_LT(shrunk.size, 20);
    EXPECT_TRUE(TextFit::fits(shrunk));
    EXPECT_TRUE(TextFit::fits(TextFit::single("short", 420, 575, 20))) << "a line that fits stays";
    EXPECT_EQ(TextFit::single("short", 420, 575, 20).x, 420);
}

// Drives one game that the tests share, so whatever a test changes in it is carried into the next
// unless it is put back.
class ScreenText : public test::SharedGameTest {
protected:
    // Puts back the window size, the editor, the pause and the state even when an assertion ended
    // the test early. P switches the pause on and off, so it is tapped only when the game is
    // paused; an unconditional tap would start a pause instead.
    void TearDown() override {
        textRenderer->drawnLines = nullptr;
        placeWindow(test::glWindow(), {1680, 1050}, false);
        resizeGame({1680, 1050});
        controls->editor().editMode = false;
        if (controls->pausing().paused()) tap(GLFW_KEY_P);
        myCollision->rules.state = GameState::Start;
    }
    // Holds the key for one frame, then runs a frame of zero length without it, so that the game
    // sees the release and the next tap counts as a new press. Each tap moves game time on by 0.2
    // seconds.
    static void tap(int key) {
        game->input.held.insert(key);
        game->frame(0.2);
        game->input.held.erase(key);
        game->frame(0.0);
    }
    // The lines one frame of the screen drew, none past the window's edge.
    std::vector<TextRenderer::Drawn> drawn() {
        std::vector<TextRenderer::Drawn> lines;
        textRenderer->drawnLines = &lines;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderFrame();
        // The renderer writes through this pointer into a local vector, so it must be cleared
        // before the vector leaves this method.
        textRenderer->drawnLines = nullptr;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return lines;
    }
};

TEST_F(ScreenText, EveryLineOfEveryScreenFitsTheSmallestAndLargestWindow) {
    ASSERT_NE(controls->picker().courseSet(), nullptr);
    // Each screen as the player reaches it; set runs before the frame is drawn.
    const struct {
        const char* name;
        // The steps build on each other and must run in table order: a row starts from the state
        // the row before left behind.
        std::function<void()> set;
    } screens[] = {
        {"start", [this] { myCollision->rules.state = GameState::Start; }},
        {"course list", [this] { tap(GLFW_KEY_L); }},
        {"keys", [this] { tap(GLFW_KEY_H); }},
        {"race", [this] { controls->startRace(true); }},
        {"fall notice", [this] { controls->respawning().showFall(true); }},
        {"pause", [this] { tap(GLFW_KEY_P); }},
        {"editor", [this] {
             // Ends the pause and hides the fall notice, both left on by the two rows before, and
             // then opens the editor.
             tap(GLFW_KEY_P);
             controls->respawning().showFall(false);
             tap(GLFW_KEY_E);
         }},
        {"win", [this] {
             // A second E leaves the editor again before the state is set to Won.
             tap(GLFW_KEY_E);
             myCollision->rules.state = GameState::Won;
             myCollision->rules.hasResult = true;
             myCollision->rules.resultTime = 35130.0;
             // The result is 4130 above the earlier best, so the win screen is drawn for a run
             // that did not beat it.
             myCollision->rules.resultBestBefore = 31000.0;
         }},
        {"lose", [this] { myCollision->rules.state = GameState::Lost; }},
    };
    for (const WindowSize size : {WindowSize{1024, 640}, WindowSize{2560, 1600}}) {
        const WindowSize placed = placeWindow(test::glWindow(), size, false);
        // placeWindow returns the size the window got. If that differed from the request, the
        // checks below would run at a size other than the one they report.
        ASSERT_EQ(placed.width, size.width);
        ASSERT_EQ(placed.height, size.height);
        resizeGame(placed);
        // Every course of the set, the course of the day's long name among them, on the
        // screens that name it; the others once, on the last course.
        for (std::size_t course = 0; course < controls->picker().courseSet()->size(); ++course) {
            // The round before ended in a race or on the lose screen, so each course begins from
            // the start screen again.
            myCollision->rules.state = GameState::Start;
            controls->chooseCourse(course);
            const bool last = course + 1 == controls->picker().courseSet()->size();
            for (const auto& screen : screens) {
                const std::string name = screen.name;
                // A skipped row does not run its step either. With three courses, the first two
                // draw two screens each and the last draws all nine, 13 for each window size.
                if (!last && name != "start" && name != "race") continue;
                SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", course " +
                             std::to_string(course + 1) + ", " + screen.name);
                screen.set();
                const std::vector<TextRenderer::Drawn> lines = drawn();
                // An empty list would let the loop below pass without checking a line.
                EXPECT_FALSE(lines.empty());
                for (const TextRenderer::Drawn& line : lines) {
                    const ResultLine asLaidOut{line.text, line.x, line.y, line.size};
                    EXPECT_TRUE(TextFit::fits(asLaidOut))
                        << "\"" << line.text << "\" at " << line.x << ", " << line.y << " size " << line.size;
                }
            }
        }
    }
}

// (The options screen over a pause reads the window's own keys, which a test does not
// press; while it is open the frame update does not step the world at all.)
TEST_F(ScreenText, TheShownClockStandsStillWhilePaused) {
    myCollision->rules.state = GameState::Start;
    tap(GLFW_KEY_ENTER);
    ASSERT_EQ(myCollision->rules.state, GameState::Playing);
    // Half a second of play moves the clock on before the pause.
    for (int i = 0; i < 30; ++i) game->frame(1.0 / 60.0);
    tap(GLFW_KEY_P);
    ASSERT_TRUE(controls->pausing().paused());
    // Read after the tap, because the tap itself runs a frame of 0.2 seconds.
    const std::string shown = myCollision->rules.elapsedTimeText();
    ASSERT_FALSE(shown.empty());
    for (int i = 0; i < 20; ++i) {
        game->frame(1.0 / 60.0);
        EXPECT_EQ(myCollision->rules.elapsedTimeText(), shown) << "paused, frame " << i;
    }
    tap(GLFW_KEY_P);
    for (int i = 0; i < 30; ++i) game->frame(1.0 / 60.0);
    EXPECT_NE(myCollision->rules.elapsedTimeText(), shown) << "going on, the clock runs again";
}

// The start picture paints W A S D and N: keys the player moved are written over them.
TEST_F(ScreenText, TheStartPictureNamesTheKeysThePlayerBound) {
    myCollision->rules.state = GameState::Start;
    // Draws a new frame on each call and keeps only the text in the corner with x below 200 and y
    // below 300, where the key names are written.
    const auto keyLines = [this] {
        std::vector<std::string> texts;
        for (const TextRenderer::Drawn& line : drawn()) {
            if (line.x < 200 && line.y < 300) texts.push_back(line.text);
        }
        return texts;
    };
    EXPECT_EQ(keyLines(), std::vector<std::string>{}) << "the painted keys are the player's";
    KeyBindings moved;
    moved.keys[0] = GLFW_KEY_Q;  // forward
    moved.keys[4] = GLFW_KEY_Y;  // restart
    // The indices used above are tied to their actions here, so a reordered table fails at this
    // point and not in the text comparison.
    ASSERT_EQ(KeyBindings::action(0), Action::SteerForward);
    ASSERT_EQ(KeyBindings::action(4), Action::QuickRestart);
    controls->bindRaceKeys(moved);
    const std::vector<std::string> shown = keyLines();
    // The default keys go back before the result is judged. The game is shared and TearDown does
    // not restore bindings.
    controls->bindRaceKeys(KeyBindings{});
    // One moved key rewrites the whole row of four, while restart has a line of its own.
    EXPECT_EQ(shown, (std::vector<std::string>{"Q A S D", "Y"}));
}

}  // namespace
}  // namespace pelk
