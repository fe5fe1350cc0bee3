// A race recorded step by step races again, without a window, to the bit: the same ring
// times, finish time and final marble position, also from the file.
#include "platform/FolderLock.h"
#include "replay/BestReplay.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRace.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayViewer.h"
#include "tests/sim/ReplayHands.h"
#include "tests/sim/SimFixtures.h"
#include "tests/support/TempFolderTest.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>

namespace pelk::replay {
namespace {

using test::shippedCourse;

using test::PlayerHands;

// What a test does before and around the start of the recorded race: the hands and the
// frame number (0 = the first frame of the game).
using Script = std::function<void(PlayerHands&, int frame)>;

// The game's loop: uneven frames, the recorder after every step, the start screen first.
std::optional<ReplayRun> recordRace(const Course& course, const Script& script, int frameLimit = 60 * 120) {
    ReplayRace race(course, pelk::testConsole());
    PlayerHands hands(race.world.autopilot);
    race.world.controls.setActionSource(&hands);
    ReplayRecorder recorder(race.world.drawn);
    for (int frame = 0; frame < frameLimit; ++frame) {
        // The script sets the keys before the step, so they are what the controls read in this
        // very frame.
        script(hands, frame);
        const double dt = test::unevenFrame(frame);
        const GameEvents& events = race.step(dt);
        // The recorder is told of a frame after the world has taken it: the events, the racing
        // state and the marble's position are those the step led to, and dt must be the one the
        // world was given, or the replay would step differently.
        recorder.stepped(dt, race.world.controls, events, race.racing(), race.marblePosition());
        if (recorder.hasFinishedRun()) return recorder.finishedRun();
    }
    // The seven uneven frame times average about 0.0212 s, so the default 7200 frames give the
    // race roughly 153 s, the start screen included. Past that, or when the race is broken off,
    // there is no run.
    return std::nullopt;
}

// Enter after 137 frames of the start screen, then the autopilot's steering.
void enterAfterAWhile(PlayerHands& hands, int frame) {
    // The keys are cleared on every frame, so Enter is down for frame 137 alone; the steering, a
    // flag of its own, stays on from then.
    hands.keys.clear();
    if (frame == 137) hands.keys.insert(Action::StartRace);
    hands.steering = frame >= 137;
}

// Compares bytes, not values: 0.0 and -0.0 differ here though == calls them equal, and a NaN
// matches its own copy. Nothing is allowed for rounding.
bool sameBits(const void* a, const void* b, std::size_t size) { return std::memcmp(a, b, size) == 0; }

// Holds a replayed race against its recording: finish, each ring, the final position and the
// number of steps. The ASSERTs leave only this helper, so the calling test runs on after one
// fails.
void expectSameRace(const ReplayRun& recorded, const ReplayOutcome& replayed) {
    ASSERT_TRUE(replayed.finished);
    EXPECT_TRUE(sameBits(&recorded.finishTime, &replayed.finishTime, sizeof(double)))
        << recorded.finishTime << " ms recorded, " << replayed.finishTime << " ms replayed";
    // Both lists are read by the same index below, so a different length has to stop here.
    ASSERT_EQ(recorded.ringTimes.size(), replayed.ringTimes.size());
    for (std::size_t i = 0; i < recorded.ringTimes.size(); ++i) {
        EXPECT_TRUE(sameBits(&recorded.ringTimes[i], &replayed.ringTimes[i], sizeof(double)))
            << "ring " << i << ": " << recorded.ringTimes[i] << " recorded, " << replayed.ringTimes[i] << " replayed";
    }
    EXPECT_TRUE(sameBits(&recorded.finalPosition, &replayed.finalPosition, sizeof(glm::vec3)))
        << "marble at " << replayed.finalPosition.x << " " << replayed.finalPosition.y << " "
        << replayed.finalPosition.z;
    // finishStep counts from 0 and the recording ends with the step that finished the race: a run
    // of 20 steps must finish in step 19.
    EXPECT_EQ(replayed.finishStep + 1, recorded.steps.size());
    // The player's own comparison has to agree with the checks above; an empty text means no
    // difference.
    EXPECT_EQ(ReplayPlayer::difference(recorded, replayed), "");
}

class ReplayFileTest : public test::TempFolderTest {};

// The run is played twice, once as it came from the recorder and once after a trip through the
// file, each time by a new player, so a value lost in either the recording or the file shows up.
TEST_F(ReplayFileTest, ARecordedRaceRacesTheSameAgainAndSoDoesItsFile) {
    const Course course = shippedCourse();
    const std::optional<ReplayRun> recorded = recordRace(course, enterAfterAWhile);
    ASSERT_TRUE(recorded) << "the autopilot's steering did not finish the course";
    ASSERT_EQ(recorded->problem(), "");
    // problem() accepts a ring without a time, as smallRun() has one, so it is checked here: a
    // race ends only once the last ring is taken, and a finished one must have a time for each.
    for (double time : recorded->ringTimes) EXPECT_NE(time, ReplayRun::kNoTime);

    ReplayPlayer player(course, pelk::testConsole());
    EXPECT_EQ(player.courseDigest(), recorded->courseDigest);
    expectSameRace(*recorded, player.play(*recorded));

    std::string why;
    ASSERT_TRUE(writeReplayFile(at("1.replay"), *recorded, why)) << why;
    ReplayRun loaded;
    ASSERT_TRUE(readReplayFile(at("1.replay"), recorded->courseDigest, loaded, why)) << why;
    ReplayPlayer again(course, pelk::testConsole());
    expectSameRace(*recorded, again.play(loaded));
}

// A fresh game starts a race with Enter and holds no key yet: a race started otherwise,
// or with keys held from before it, still replays to the bit.
TEST(ReplayRecorder, RacesStartedAnyWayReplayExactly) {
    struct Case {
        const char* name;
        Script script;
    };
    // Each script clears the keys on every frame and adds those that are down, so a range of
    // frames is a key held and a single frame a tap. The steering sets in on the frame the race is
    // meant to start.
    const Case cases[] = {
        {"Enter held for a while",
         [](PlayerHands& hands, int frame) {
             hands.keys.clear();
             if (frame >= 90 && frame < 110) hands.keys.insert(Action::StartRace);
             hands.steering = frame >= 90;
         }},
        {"N held for a while, the race starting as it is let go",
         [](PlayerHands& hands, int frame) {
             hands.keys.clear();
             if (frame >= 60 && frame < 75) hands.keys.insert(Action::QuickRestart);
             hands.steering = frame >= 75;
         }},
        {"E leaving the editor, held on into the race",
         [](PlayerHands& hands, int frame) {
             hands.keys.clear();
             // Two presses of the same key: frames 20 to 23 go into the editor, frames 80 to 94
             // leave it, with the key still down while the race is already running.
             if ((frame >= 20 && frame < 24) || (frame >= 80 && frame < 95)) hands.keys.insert(Action::ToggleEditor);
             hands.steering = frame >= 80;
         }},
        {"Backspace pressed on the start screen and held into the race",
         [](PlayerHands& hands, int frame) {
             hands.keys.clear();
             if (frame >= 100 && frame < 130) hands.keys.insert(Action::Respawn);
             // On frame 110 Enter joins Backspace, which has been down since frame 100. The race
             // thus begins with a key that is held but not newly pressed, a state a fresh game
             // does not start in.
             if (frame == 110) hands.keys.insert(Action::StartRace);
             hands.steering = frame >= 110;
         }},
        {"a pause in the race",
         [](PlayerHands& hands, int frame) {
             hands.keys.clear();
             if (frame == 30) hands.keys.insert(Action::StartRace);
             // The first press, from frame 200, pauses the race and the second, from frame 300,
             // takes it up again. The steering flag stays set in between, so it is the game that
             // has to keep the pause out of the race.
             if ((frame >= 200 && frame < 203) || (frame >= 300 && frame < 303)) hands.keys.insert(Action::TogglePause);
             hands.steering = frame >= 30;
         }},
    };
    const Course course = shippedCourse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ReplayRun> recorded = recordRace(course, c.script);
        ASSERT_TRUE(recorded);
        ReplayPlayer player(course, pelk::testConsole());
        expectSameRace(*recorded, player.play(*recorded));
    }
}

TEST(ReplayRecorder, ARaceLeftForTheEditorOrEndedByTheWinScreenKeyGivesNoRun) {
    const Course course = shippedCourse();
    // Two ways to end a race without finishing it: one leaves the race, the other brings up the
    // win screen without the last ring. Neither may pass for a finished run.
    for (Action ending : {Action::ToggleEditor, Action::ShowWinScreen}) {
        SCOPED_TRACE(static_cast<int>(ending));
        const auto script = [ending](PlayerHands& hands, int frame) {
            hands.keys.clear();
            if (frame == 10) hands.keys.insert(Action::StartRace);
            if (frame == 300) hands.keys.insert(ending);
            hands.steering = frame >= 10;
        };
        // The key comes at frame 300, about 6 s in, and the 3600 frames last about 76 s, so a
        // recorder that wrongly kept the run has ample time to hand it out.
        EXPECT_FALSE(recordRace(course, script, 60 * 60));
    }
}

// A replay that does not race as recorded is told apart, whatever differs.
TEST(ReplayPlayer, ARunThatRacesOtherwiseThanRecordedIsADifference) {
    const Course course = shippedCourse();
    const std::optional<ReplayRun> recorded = recordRace(course, enterAfterAWhile);
    ASSERT_TRUE(recorded);
    struct Case {
        const char* name;
        std::function<void(ReplayRun&)> change;
        const char* said;
    };
    // Only the first case changes the steering; the others leave the race as it was and falsify
    // what was noted about it. The ring number in the message counts from 0. The shift of 1e-5
    // changes a float only while the position is below 256 in size. The last case repeats the
    // final step, so the race finishes one step before the run ends.
    const Case cases[] = {
        {"steering let go half way", [](ReplayRun& run) {
             for (std::size_t i = run.steps.size() / 2; i < run.steps.size(); ++i) run.steps[i].held = 0;
         }, "does not finish"},
        {"another finish time noted", [](ReplayRun& run) { run.finishTime += 1.0; }, "finish time"},
        {"a ring's time noted otherwise", [](ReplayRun& run) { run.ringTimes[2] -= 1.0; }, "ring 2"},
        {"the marble noted elsewhere", [](ReplayRun& run) { run.finalPosition.x += 1e-5f; }, "ends elsewhere"},
        {"steps after the finish", [](ReplayRun& run) { run.steps.push_back(run.steps.back()); }, "finishes in step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the untouched recording, so the changes do not add up.
        ReplayRun changed = *recorded;
        c.change(changed);
        ReplayPlayer player(course, pelk::testConsole());
        // The changed run is both raced and compared against, as a replay file would be: its notes
        // must fit the race its own steps give.
        const std::string difference = ReplayPlayer::difference(changed, player.play(changed));
        EXPECT_NE(difference.find(c.said), std::string::npos) << difference;
        EXPECT_EQ(difference.find('\n'), std::string::npos);
    }
}

// A short valid run, as the file holds it.
ReplayRun smallRun() {
    // These steps are never raced. The values only have to keep the run's rules, such as no ring
    // time after the finish, and one ring is left without a time to take that case through the
    // file too.
    ReplayRun run;
    run.courseDigest = 0x1234567890abcdefULL;
    run.ringTimes = {100.0, ReplayRun::kNoTime, 250.5};
    run.finishTime = 300.0;
    run.finalPosition = glm::vec3(1.0f, -2.0f, 3.5f);
    for (int i = 0; i < 20; ++i) {
        ReplayStep step;
        step.dt = 1.0 / 60.0;
        // The keys are bits, one for each action. The first step has one bit both held and newly
        // pressed; the later ones hold two other bits and press nothing, so mixing up the two
        // fields would show.
        step.held = i == 0 ? 1u : 0x30u;
        step.pressed = i == 0 ? 1u : 0u;
        // The angle grows from 3.14 to 3.33 over the 20 steps, so no two steps are alike and a
        // wrong order would be noticed.
        step.yaw = 3.14f + 0.01f * static_cast<float>(i);
        step.pitch = -0.1f;
        step.options = kAutoPutBack;
        run.steps.push_back(step);
    }
    return run;
}

TEST(ReplayFile, ARunComesBackFromItsImageExactly) {
    const ReplayRun run = smallRun();
    const std::string bytes = encodeReplay(run);
    // The image is the header, 8 bytes for each of the 3 rings, a fixed size for each of the 20
    // steps and 4 bytes of checksum, with no padding between them.
    EXPECT_EQ(bytes.size(), kReplayHeaderSize + 8 * 3 + kReplayStepSize * 20 + 4);
    ReplayRun back;
    std::string why;
    ASSERT_TRUE(decodeReplay(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), run.courseDigest,
                             back, why))
        << why;
    // Encoding the decoded run again compares every stored field to the bit in one go.
    EXPECT_EQ(encodeReplay(back), bytes);
}

// Every damaged file is refused whole, in one line, and leaves the run given untouched.
TEST(ReplayFile, ADamagedFileIsRefusedInOneLine) {
    const ReplayRun run = smallRun();
    const std::string good = encodeReplay(run);
    const auto withVersion = [&](std::uint32_t version) {
        std::string bytes = good;
        // The version takes bytes 8 to 11, lowest byte first: 2 is written as 02 00 00 00. The
        // checksum stays that of the good file.
        for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<char>((version >> (8 * i)) & 0xffu);
        return bytes;
    };
    const auto flipped = [&](std::size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes;
    };
    const auto withStepCount = [&](std::uint32_t count) {
        std::string bytes = good;
        // The number of steps lies in bytes 24 to 27, again lowest byte first; the steps
        // themselves are left as they are.
        for (int i = 0; i < 4; ++i) bytes[24 + i] = static_cast<char>((count >> (8 * i)) & 0xffu);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    };
    // Every one of these files would fail the checksum too, so the messages also fix the order of
    // the checks: the mark, the version, the step count and the length come before it. The long
    // offset skips the header, the three ring times (24 bytes) and five whole steps, and lands on
    // byte 9 of the sixth.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not a replay", "ZRVGHOST" + good.substr(8), "not a replay file"},
        {"truncated in the header", good.substr(0, 30), "truncated header"},
        {"truncated by a byte", good.substr(0, good.size() - 1), "truncated"},
        {"truncated by a step", good.substr(0, good.size() - kReplayStepSize), "truncated"},
        {"a byte more", good + "x", "trailing bytes"},
        {"a byte flipped in the digest", flipped(14), "checksum"},
        {"a byte flipped in the finish time", flipped(33), "checksum"},
        {"a byte flipped in a step's keys", flipped(kReplayHeaderSize + 24 + 5 * kReplayStepSize + 9), "checksum"},
        {"a byte flipped in the checksum", flipped(good.size() - 2), "checksum"},
        {"version 2", withVersion(2), "version 2"},
        {"version 0", withVersion(0), "version 0"},
        {"no steps", withStepCount(0), "0 steps"},
        {"more steps than a file may hold", withStepCount(ReplayRun::kMaxSteps + 1), "steps, expected 1 to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayRun out = smallRun();
        // The good file would give 300.0, so finding 42.0 afterwards shows that a refused file
        // wrote nothing into the run.
        out.finishTime = 42.0;
        std::string why;
        EXPECT_FALSE(decodeReplay(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(),
                                  run.courseDigest, out, why));
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        EXPECT_EQ(out.finishTime, 42.0);
    }
}

// What the checksum cannot tell, the run's own rules do: a file written by a faulty
// recorder is refused as well.
TEST(ReplayFile, ARunThatBreaksItsRulesIsNeitherWrittenNorRead) {
    struct Case {
        const char* name;
        std::function<void(ReplayRun&)> change;
        const char* said;
    };
    // Each change breaks one rule of an otherwise valid run. The limits are taken closely where
    // there is a number to pass: the ring's 301.0 is one millisecond after the finish at 300.0.
    // Steps and rings in the messages count from 0.
    const Case cases[] = {
        {"negative dt", [](ReplayRun& run) { run.steps[3].dt = -0.01; }, "unusable dt in step 3"},
        {"endless dt", [](ReplayRun& run) { run.steps[4].dt = std::numeric_limits<double>::infinity(); }, "unusable dt in step 4"},
        {"an action the game has not", [](ReplayRun& run) { run.steps[5].held = std::uint64_t{1} << 63; }, "unknown action"},
        {"a camera angle that is no number", [](ReplayRun& run) { run.steps[6].yaw = std::nanf(""); }, "camera angle"},
        {"an unknown option", [](ReplayRun& run) { run.steps[7].options = 1u << 9; }, "unknown option"},
        {"a ring after the finish", [](ReplayRun& run) { run.ringTimes[0] = 301.0; }, "ring 0"},
        {"no finish time", [](ReplayRun& run) { run.finishTime = std::nan(""); }, "finish time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayRun run = smallRun();
        c.change(run);
        EXPECT_NE(run.problem().find(c.said), std::string::npos) << run.problem();
        // encodeReplay does not judge the run: it gives an image with a matching checksum, which
        // leaves only the run's rules to refuse it on reading.
        const std::string bytes = encodeReplay(run);
        ReplayRun out;
        std::string why;
        EXPECT_FALSE(decodeReplay(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), run.courseDigest,
                                  out, why));
        EXPECT_EQ(why, run.problem());
        // The folder does not exist, yet the reason expected is the broken rule: the run is judged
        // before any file is opened.
        EXPECT_FALSE(writeReplayFile("/nonexistent-folder/x.replay", run, why));
        EXPECT_EQ(why, run.problem());
    }
}

TEST_F(ReplayFileTest, AFileOfAnotherCourseOrOfNoKindIsRefused) {
    const ReplayRun run = smallRun();
    std::string why;
    ASSERT_TRUE(writeReplayFile(at("1.replay"), run, why)) << why;
    ReplayRun out;
    EXPECT_FALSE(readReplayFile(at("1.replay"), run.courseDigest + 1, out, why));
    EXPECT_EQ(why, "recorded on another course");
    EXPECT_FALSE(readReplayFile(at("missing.replay"), run.courseDigest, out, why));
    // A missing file is no replay rather than a bad one: the read fails with an empty reason. The
    // text left in why by the call before must be cleared for that.
    EXPECT_EQ(why, "");
    EXPECT_FALSE(readReplayFile(folder, run.courseDigest, out, why));
    EXPECT_NE(why, "");
    // One byte past the largest file a run can give is not read at all.
    {
        std::ofstream big(at("big.replay"), std::ios::binary);
        // As with the command's test, one byte written at the limit makes the file one byte too
        // long, without writing the rest.
        big.seekp(static_cast<std::streamoff>(kMaxReplayFileSize));
        big.put('\0');
    }
    EXPECT_FALSE(readReplayFile(at("big.replay"), run.courseDigest, out, why));
    EXPECT_NE(why, "");
    EXPECT_EQ(why.find('\n'), std::string::npos);
}

TEST(ReplayFile, TheReplayLivesBesideItsGhost) {
    EXPECT_EQ(replayPathBeside("PELK_Zorvel/Tracks/1.ghost"), "PELK_Zorvel/Tracks/1.replay");
    EXPECT_EQ(replayPathBeside("/home/p/day.ghost"), "/home/p/day.replay");
    EXPECT_EQ(replayPathBeside("odd"), "odd.replay");
}

// The course's digest is the replay's: a course changed by one ring is another course.
TEST(ReplayPlayer, ACourseChangedByOneRingIsAnotherCourse) {
    const Course course = shippedCourse();
    const std::uint64_t digest = ReplayPlayer(course, pelk::testConsole()).courseDigest();
    Course moved = course;
    // The first index picks the fourth ring, the second the position column of its matrix. The
    // test course therefore needs at least four rings.
    moved.rings[3][3].x += 0.01f;
    Course fewer = course;
    fewer.rings.pop_back();
    EXPECT_NE(ReplayPlayer(moved, pelk::testConsole()).courseDigest(), digest);
    EXPECT_NE(ReplayPlayer(fewer, pelk::testConsole()).courseDigest(), digest);
}

}  // namespace
}  // namespace pelk::replay

namespace pelk::replay {
namespace {

// Watching races the recorded steps at the pace of the frames shown: however fast, the
// race is the one recorded; paused, the world is not stepped.
TEST(ReplayViewer, EverySpeedRacesTheRecordedRaceAndPausedNothing) {
    const Course course = shippedCourse();
    const std::optional<ReplayRun> recorded = recordRace(course, enterAfterAWhile);
    ASSERT_TRUE(recorded);
    struct Case {
        int slower;  // Left presses from 1x
        int faster;  // Right presses from 1x
        double speed;
        const char* label;
    };
    // Three speeds with a stop at either end: three presses of Left stay at a quarter and five of
    // Right at 4x, without wrapping round.
    const Case cases[] = {
        {0, 0, 1.0, "Replay 1x"},
        {1, 0, 0.25, "Replay 1/4x"},
        {3, 0, 0.25, "Replay 1/4x"},
        {0, 1, 4.0, "Replay 4x"},
        {0, 5, 4.0, "Replay 4x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ReplayRace race(course, pelk::testConsole());
        ReplayViewer viewer(*recorded, race.world.controls);
        // The world must take its input from the viewer before the first frame is shown, as the
        // recorded steps reach the controls this way.
        race.world.controls.setActionSource(&viewer.actions());
        for (int i = 0; i < c.slower; ++i) viewer.slower();
        for (int i = 0; i < c.faster; ++i) viewer.faster();
        EXPECT_EQ(viewer.speed(), c.speed);
        EXPECT_EQ(viewer.label(), c.label);

        ReplayOutcome seen;
        // Every ring starts without a time, so one that is not taken while watching differs from
        // the recording instead of passing as 0.
        seen.ringTimes.assign(race.world.drawn.rings.size(), ReplayRun::kNoTime);
        std::size_t stepsRaced = 0;
        double secondsRaced = 0.0;
        // The viewer calls this for each recorded step that falls due, so one shown frame may step
        // the world several times or not at all. The outcome is gathered by hand here to be
        // compared like a player's; the step counter goes up only after the events are read, so
        // finishStep counts from 0.
        const auto stepWorld = [&](double dt) {
            for (const GameEvent& event : race.step(dt)) {
                if (event.kind == GameEventKind::RingTaken) seen.ringTimes[static_cast<std::size_t>(event.ring)] = event.raceTime;
                if (event.kind == GameEventKind::RaceFinished) {
                    seen.finished = true;
                    seen.finishTime = event.raceTime;
                    seen.finishStep = stepsRaced;
                }
            }
            ++stepsRaced;
            secondsRaced += dt;
        };
        // Four seconds shown, a second of it paused: the run's time raced is the speed's share.
        double shown = 0.0;
        // Frames 60 to 119 are paused, which leaves 180 shown frames, or 3 s: 12 s of the race at
        // 4x and 0.75 s at a quarter. The recorded race must last longer than those 12 s for the
        // comparison to hold.
        for (int frame = 0; frame < 240; ++frame) {
            if (frame == 60 || frame == 120) viewer.togglePause();
            const std::size_t before = stepsRaced;
            viewer.frame(1.0 / 60.0, stepWorld);
            if (viewer.isPaused()) {
                EXPECT_EQ(stepsRaced, before) << "a paused replay stepped the world";
            } else {
                shown += 1.0 / 60.0;
            }
        }
        // The second toggle must have ended the pause: a paused viewer steps nothing, and the loop
        // below would not come to its end.
        EXPECT_EQ(viewer.label().find("paused"), std::string::npos);
        // Recorded steps are raced whole, never split, so the time raced can be off by about one
        // step; the longest uneven frame is 0.045 s, just inside the tolerance.
        EXPECT_NEAR(secondsRaced, shown * c.speed, 0.05);
        // The rest, to the end.
        while (!viewer.done()) viewer.frame(1.0 / 60.0, stepWorld);
        // Read only once the viewer is done, as the recording holds the marble's position after
        // its last step.
        seen.finalPosition = race.marblePosition();
        EXPECT_EQ(stepsRaced, recorded->steps.size());
        expectSameRace(*recorded, seen);
    }
}

}  // namespace
}  // namespace pelk::replay

namespace pelk::replay {
namespace {

// The best run's file: kept on a new best, dropped with the best time (C), and neither
// while another game holds the player's folder.
TEST_F(ReplayFileTest, TheBestRunsFileIsKeptAndDroppedOnlyByTheFoldersHolder) {
    const ReplayRun run = smallRun();
    const std::string path = at("1.replay");
    {
        platform::FolderLock ours(folder);
        // The order decides who holds the folder: the first lock takes it and the second, on the
        // same folder, finds it taken. Both have to outlive the BestReplay objects that point to
        // them.
        platform::FolderLock another(folder);
        ASSERT_TRUE(another.takenByAnother());
        BestReplay notHolding(path, &another, nullptr, pelk::testConsole());
        notHolding.keep(run);
        EXPECT_FALSE(std::filesystem::exists(path));

        BestReplay holding(path, &ours, nullptr, pelk::testConsole());
        holding.keep(run);
        ReplayRun loaded;
        ASSERT_TRUE(holding.load(run.courseDigest, loaded));
        // Compared by their images, which covers every field the file holds.
        EXPECT_EQ(encodeReplay(loaded), encodeReplay(run));
        EXPECT_FALSE(holding.load(run.courseDigest + 1, loaded));  // another course's

        // The file is there at this point, so its survival shows that a game without the folder
        // cannot drop another's best run either.
        notHolding.forget();
        EXPECT_TRUE(std::filesystem::exists(path));
        holding.forget();
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // A run unfit to keep is said and not written.
    ReplayRun unfit = run;
    unfit.steps.clear();
    // No lock is given here, so the refusal expected below comes from the run itself.
    BestReplay alone(path, nullptr, nullptr, pelk::testConsole());
    testing::internal::CaptureStdout();
    alone.keep(unfit);
    const std::string said = testing::internal::GetCapturedStdout();
    // The reason within the line is the run's own rule, "no steps", and the whole text is
    // compared, so nothing else may be printed with it.
    EXPECT_EQ(said, "Replay " + path + " could not be saved: no steps\n");
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace pelk::replay
