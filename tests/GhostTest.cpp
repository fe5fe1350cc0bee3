/*
 * Follows a race ghost from recording to replay: marble matrices become a GhostRun, which is
 * encoded to a file, checked on reading against a course digest, interpolated for display and
 * compared with the player's ring times. The parts are tested one by one first, and the last tests
 * run them together through Ghost over several races. File tests use a fixture with a new folder
 * per test and capture stdout, because the number and wording of messages is part of what is
 * checked. recordedRun is the common input, and its 3 rings and 16 ms steps fix the byte offsets
 * and times used by the table of broken files.
 */
#include "effects/MyCollision.h"
#include "ghost/CourseDigest.h"
#include "ghost/Ghost.h"
#include "ghost/GhostFile.h"
#include "ghost/GhostRecorder.h"
#include "ghost/GhostRun.h"
#include "ghost/GhostSplit.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using pelk::ghost::GhostRecorder;
using pelk::ghost::GhostRun;
using pelk::ghost::GhostSample;

// The value itself does not matter as long as the writer and the reader are given the same one.
constexpr std::uint64_t kCourse = 0x0123456789abcdefULL;

// The rotation stands on the right and so acts first. The translation stays unturned, and column 3
// holds exactly the given position.
glm::mat4 marbleAt(glm::vec3 position, float degreesAboutY, glm::vec3 axis = glm::vec3(0, 1, 0)) {
    return glm::translate(glm::mat4(1.0f), position) * glm::rotate(glm::mat4(1.0f), glm::radians(degreesAboutY), axis);
}

// A tilted, rolling marble over 3 rings: what a short race records.
GhostRun recordedRun() {
    GhostRecorder recorder;
    recorder.start(kCourse, 3);
    // Steps of 16 ms end at 2992, which gives 188 samples. The pose passed to finish at 3007 is
    // the 189th.
    for (std::uint32_t t = 0; t <= 3000; t += 16) {
        const float s = static_cast<float>(t) / 1000.0f;
        recorder.record(t, marbleAt(glm::vec3(s * 3.1f, 60.0f - s, -s * 0.7f), s * 97.0f, glm::normalize(glm::vec3(1, 2, 3))));
        // The pickup times must be multiples of 16, or the loop would step over them. The rings
        // are taken in the order 1, 0, 2, so that ring number and pickup order cannot be confused.
        if (t == 800) recorder.ringCollected(1, t);
        if (t == 1600) recorder.ringCollected(0, t);
        if (t == 2400) recorder.ringCollected(2, t);
    }
    recorder.finish(3007, marbleAt(glm::vec3(9.0f, 57.0f, -2.0f), 10.0f));
    return recorder.run();
}

void expectSameRun(const GhostRun& a, const GhostRun& b) {
    EXPECT_EQ(a.courseDigest, b.courseDigest);
    EXPECT_EQ(a.finishTime, b.finishTime);
    EXPECT_EQ(a.ringTimes, b.ringTimes);
    // Ends the helper when the lengths differ, so the loop does not index past the shorter list.
    ASSERT_EQ(a.samples.size(), b.samples.size());
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        // Bit for bit: the file stores the floats themselves.
        EXPECT_EQ(a.samples[i].time, b.samples[i].time) << i;
        // Unlike ==, comparing bytes tells 0 from -0, so a conversion on the way to the file or
        // back would show.
        EXPECT_EQ(0, std::memcmp(&a.samples[i].position, &b.samples[i].position, sizeof(glm::vec3))) << i;
        EXPECT_EQ(0, std::memcmp(&a.samples[i].orientation, &b.samples[i].orientation, sizeof(glm::quat))) << i;
    }
}

// A private folder for ghost files, removed afterwards.
class GhostFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so it needs an array it can change
        // and not a string literal.
        char pattern[] = "/tmp/zorvel-ghost-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = folder + "/1.ghost";
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a cleanup that fails cannot break the
        // test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void writeBytes(const std::string& bytes) {
        // Binary mode writes the bytes as they are, and trunc drops the content of the previous
        // case. The stream closes at the end of the function, so the file is complete before it is
        // read.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Reads the file, returning what it printed.
    std::string readPrinting(GhostRun& out, bool& ok, std::uint64_t digest = kCourse) {
        // The capture surrounds just the read, so the returned text holds nothing printed earlier.
        // The result goes out through ok because the return value is the text.
        testing::internal::CaptureStdout();
        ok = pelk::ghost::readGhostFile(path, digest, out, pelk::testConsole());
        return testing::internal::GetCapturedStdout();
    }

    std::string folder;
    std::string path;
};

// --- recording, file, reading -------------------------------------------------

TEST_F(GhostFolder, RecordedRunReadsBackExactly) {
    const GhostRun run = recordedRun();
    ASSERT_EQ(run.problem(), "");
    ASSERT_TRUE(pelk::ghost::writeGhostFile(path, run));
    // A header of 32 bytes, 4 per ring and 32 per sample. With 3 rings and 189 samples that is 32
    // + 12 + 6048 = 6092 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 32u + 4u * 3u + 32u * run.samples.size());

    GhostRun read;
    bool ok = false;
    EXPECT_EQ(readPrinting(read, ok), "");
    ASSERT_TRUE(ok);
    expectSameRun(run, read);
    EXPECT_EQ(read.finishTime, 3007u);
    // Indexed by ring number and not by pickup order: ring 0 was taken second, at 1600.
    EXPECT_EQ(read.ringTimes, (std::vector<std::uint32_t>{1600, 800, 2400}));
}

TEST_F(GhostFolder, NoFileIsSilentAndGivesNoGhost) {
    GhostRun read;
    // A mark that would be lost if the reader wrote to its output before it knew that there was a
    // ghost.
    read.finishTime = 77;
    // Starts with the wrong answer, so the false below must come from the read.
    bool ok = true;
    EXPECT_EQ(readPrinting(read, ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(read.finishTime, 77u);
}

TEST_F(GhostFolder, InvalidRunIsNotWritten) {
    GhostRun run = recordedRun();
    // Sample times must strictly increase, so two equal ones make the run invalid.
    run.samples[5].time = run.samples[4].time;
    EXPECT_FALSE(pelk::ghost::writeGhostFile(path, run));
    // The run is refused before the file is created, so nothing half written is left behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// One way to damage a valid file, and a part of the message that must name the damage.
struct BrokenFile {
    const char* name;
    std::function<void(std::string&)> damage;  // applied to a valid file image
    const char* reason;                        // a word the message must hold
};

void putU32(std::string& bytes, std::size_t offset, std::uint32_t v) {
    // Writes the lowest byte first, as the file format does. The version 2 becomes the bytes 2, 0,
    // 0, 0.
    for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xffu);
}
void putF32(std::string& bytes, std::size_t offset, float v) {
    std::uint32_t bits = 0;
    // Copies the bits of the float. Converting the value would turn 3.5 into 3 and could not carry
    // NaN or infinity.
    std::memcpy(&bits, &v, sizeof bits);
    putU32(bytes, offset, bits);
}
// Offsets in the image of recordedRun(): 3 rings, so samples start at 44.
constexpr std::size_t kSamples = 32 + 4 * 3;
// A sample is eight fields of 4 bytes: 0 is the time, 1 to 3 the position, 4 to 7 the orientation.
// Field 2 of sample 3 starts at 44 + 96 + 8 = 148.
std::size_t sampleField(std::size_t sample, std::size_t field) { return kSamples + 32 * sample + 4 * field; }

const std::vector<BrokenFile>& brokenFiles() {
    // The header offsets used here are 8 for the version, 12 for the digest, 20 for the finish
    // time, 24 for the ring count and 28 for the sample count, with ring times from 32. The times
    // fit recordedRun: sample 3 lies at 48 ms, so 48 in sample 4 repeats it, a finish at 2000
    // comes before the last samples, and 3008 is 1 ms past the finish at 3007.
    static const std::vector<BrokenFile> cases = {
        {"empty", [](std::string& b) { b.clear(); }, "empty"},
        {"cut in the magic", [](std::string& b) { b.resize(5); }, "truncated"},
        {"cut in the header", [](std::string& b) { b.resize(21); }, "truncated"},
        {"header only", [](std::string& b) { b.resize(32); }, "truncated"},
        {"cut in the ring times", [](std::string& b) { b.resize(38); }, "truncated"},
        {"cut in a sample", [](std::string& b) { b.resize(b.size() - 40); }, "truncated"},
        {"one byte short", [](std::string& b) { b.pop_back(); }, "truncated"},
        {"one byte long", [](std::string& b) { b.push_back('\0'); }, "trailing"},
        {"another version", [](std::string& b) { putU32(b, 8, 2); }, "version 2"},
        {"version 0", [](std::string& b) { putU32(b, 8, 0); }, "version 0"},
        {"another course", [](std::string& b) { b[12] = static_cast<char>(b[12] ^ 1); }, "another course"},
        {"garbage", [](std::string& b) { b = std::string(300, '\x5a'); }, "not a ghost"},
        {"a track file", [](std::string& b) { b = "Writing this to a file.\nbesttime 12\n"; }, "not a ghost"},
        {"no samples", [](std::string& b) { putU32(b, 28, 0); b.resize(kSamples); }, "samples"},
        {"too many samples", [](std::string& b) { putU32(b, 28, 65537); }, "samples"},
        {"sample count wraps the size", [](std::string& b) { putU32(b, 28, 0xffffffffu); }, "samples"},
        {"too many rings", [](std::string& b) { putU32(b, 24, 4097); }, "rings"},
        {"NaN position", [](std::string& b) { putF32(b, sampleField(3, 2), std::nanf("")); }, "position"},
        {"infinite position", [](std::string& b) { putF32(b, sampleField(0, 1), -INFINITY); }, "position"},
        {"far-off position", [](std::string& b) { putF32(b, sampleField(0, 3), 3.0e30f); }, "position"},
        {"infinite orientation", [](std::string& b) { putF32(b, sampleField(7, 5), INFINITY); }, "orientation"},
        {"NaN orientation", [](std::string& b) { putF32(b, sampleField(7, 4), std::nanf("")); }, "orientation"},
        {"zero orientation",
         [](std::string& b) {
             // Clears the four components together. A quaternion of length zero has no direction
             // and cannot be normalised into a rotation.
             for (std::size_t f = 4; f < 8; ++f) putF32(b, sampleField(2, f), 0.0f);
         },
         "orientation"},
        {"repeated time", [](std::string& b) { putU32(b, sampleField(4, 0), 48); }, "not increasing"},
        {"time going back", [](std::string& b) { putU32(b, sampleField(9, 0), 1); }, "not increasing"},
        {"sample after the finish", [](std::string& b) { putU32(b, 20, 2000); }, "after the finish"},
        {"ring after the finish", [](std::string& b) { putU32(b, 32 + 4, 3008); }, "ring 1 after the finish"},
    };
    return cases;
}

TEST_F(GhostFolder, BrokenFileGivesNoGhostAndOneMessage) {
    const std::string valid = pelk::ghost::encodeGhost(recordedRun());
    // Ties the offsets above to the real encoding. If the layout changes, this fails first, before
    // the cases damage the wrong fields and report confusing reasons.
    ASSERT_EQ(valid.size(), kSamples + 32 * recordedRun().samples.size());
    for (const BrokenFile& c : brokenFiles()) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so the damage does not add up from one to the next.
        std::string bytes = valid;
        c.damage(bytes);
        writeBytes(bytes);
        GhostRun read;
        read.finishTime = 77;  // must stay as it was
        bool ok = true;
        const std::string printed = readPrinting(read, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(read.finishTime, 77u);
        // Together with the finish time this shows that a refused file leaves the caller's run
        // alone, even when the damage sits late in the samples.
        EXPECT_TRUE(read.samples.empty());
        // One line break means one message: the first problem is reported and the rest are not
        // listed after it.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        // rfind with position 0 can match only at the very start, so this checks that the message
        // begins with this text.
        EXPECT_EQ(printed.rfind("Ghost " + path + " not used: ", 0), 0u) << printed;
        EXPECT_NE(printed.find(c.reason), std::string::npos) << printed;
    }
}

TEST_F(GhostFolder, OversizedAndUnreadableFilesGiveOneMessage) {
    // 3 MiB of bytes that are no ghost either. The message must speak of the size, so the size is
    // judged before the content.
    writeBytes(std::string(3 * 1024 * 1024, 'Z'));
    GhostRun read;
    bool ok = true;
    std::string printed = readPrinting(read, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("larger than"), std::string::npos) << printed;

    std::filesystem::remove(path);
    std::filesystem::create_directory(path);  // opens, cannot be read
    printed = readPrinting(read, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}

// --- recorder limits ----------------------------------------------------------

TEST(GhostRecorder, KeepsAtMostOneSampleEvery10MsAndOnlyUsablePoses) {
    GhostRecorder recorder;
    recorder.start(kCourse, 0);
    const glm::mat4 pose = marbleAt(glm::vec3(1, 2, 3), 30.0f);
    // A sample is kept when it lies at least 10 ms after the last kept one. 105 is 5 ms after 100
    // and is dropped, while 110 is measured from 100, not from 105, and stays.
    recorder.record(100, pose);
    recorder.record(105, pose);  // too close
    recorder.record(110, pose);
    recorder.record(110, pose);  // same time
    recorder.record(90, pose);   // earlier
    glm::mat4 bad = pose;
    // Column 3 is the translation, so this spoils x of the position and leaves the rotation
    // intact.
    bad[3][0] = std::nanf("");
    recorder.record(200, bad);
    bad = pose;
    // A finite number, but too far out to be accepted as a position.
    bad[3][1] = 2.0e6f;
    recorder.record(210, bad);
    recorder.record(220, glm::mat4(0.0f));  // no rotation at all
    recorder.record(230, pose);
    // 3 ms after the sample at 230 and still kept, so that the ghost ends where the race ended.
    recorder.finish(233, pose);  // the finish ignores the spacing
    std::vector<std::uint32_t> times;
    for (const GhostSample& s : recorder.run().samples) times.push_back(s.time);
    EXPECT_EQ(times, (std::vector<std::uint32_t>{100, 110, 230, 233}));
    EXPECT_EQ(recorder.run().finishTime, 233u);
    EXPECT_EQ(recorder.run().problem(), "");
}

TEST(GhostRecorder, FiveMinutesAtAnyFrameRateFitIn2MB) {
    GhostRecorder recorder;
    recorder.start(kCourse, 20);
    // One call per millisecond is 300001 calls, of which one in ten is kept: 0, 10, up to 300000,
    // so 30001 samples, and the finish makes 30002. With 20 rings the file takes 32 + 80 + 960064
    // = 960176 bytes.
    for (std::uint32_t t = 0; t <= 5 * 60 * 1000; ++t) recorder.record(t, marbleAt(glm::vec3(0.001f * t, 0, 0), 0.1f * t));
    recorder.finish(5 * 60 * 1000 + 1, glm::mat4(1.0f));
    EXPECT_FALSE(recorder.truncated());
    EXPECT_LE(recorder.run().samples.size(), 30002u);
    EXPECT_LE(pelk::ghost::encodeGhost(recorder.run()).size(), 2u * 1000u * 1000u);
}

TEST(GhostRecorder, PastTheCapDropsSamplesButKeepsRingsAndFinish) {
    GhostRecorder recorder;
    recorder.start(kCourse, 2);
    std::uint32_t t = 0;
    // Steps of 10 ms are the closest spacing the recorder keeps, so each call adds one sample and
    // the list is exactly full at the end.
    for (std::size_t i = 0; i < GhostRun::kMaxSamples; ++i, t += 10) recorder.record(t, glm::mat4(1.0f));
    // A full list is not yet a truncated one. The flag is set when a sample has to be dropped.
    EXPECT_FALSE(recorder.truncated());
    // The loop has already moved t one step past the last sample.
    const std::uint32_t lastKept = t - 10;
    recorder.record(t, glm::mat4(1.0f));
    EXPECT_TRUE(recorder.truncated());
    recorder.ringCollected(1, t + 5000);
    recorder.ringCollected(1, t + 6000);  // a ring counts once
    // Two rings have the numbers 0 and 1, so 2 lies just past the end.
    recorder.ringCollected(2, t + 100);   // no such ring
    recorder.ringCollected(-1, t + 100);
    recorder.finish(t + 9000, glm::mat4(1.0f));
    const GhostRun& run = recorder.run();
    EXPECT_EQ(run.samples.size(), GhostRun::kMaxSamples);
    // The finish pose found no room either, so the last sample is still the one that filled the
    // list, while finishTime below is the real one.
    EXPECT_EQ(run.samples.back().time, lastKept);
    // Ring 0 was not collected and keeps the mark for no time. Ring 1 keeps its first pickup, not
    // the later one.
    EXPECT_EQ(run.ringTimes, (std::vector<std::uint32_t>{GhostRun::kNoTime, t + 5000}));
    EXPECT_EQ(run.finishTime, t + 9000);
    EXPECT_EQ(run.problem(), "");  // still stored and replayed

    recorder.start(kCourse, 0);  // a new race starts empty
    EXPECT_FALSE(recorder.truncated());
    EXPECT_TRUE(recorder.run().samples.empty());
}

// --- replay -------------------------------------------------------------------

GhostRun threeSamples() {
    GhostRun run;
    // Later than the last sample at 400, which leaves a stretch where the ghost has to hold its
    // last pose. The gaps of 100 and 200 ms differ on purpose for the cases below: the blend must
    // use the times of the two neighbours, not a fixed step.
    run.finishTime = 500;
    run.samples = {
        {100, glm::vec3(0, 0, 0), glm::angleAxis(0.0f, glm::vec3(0, 1, 0))},
        {200, glm::vec3(10, 0, 0), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))},
        {400, glm::vec3(10, 20, -4), glm::angleAxis(glm::radians(120.0f), glm::vec3(0, 1, 0))},
    };
    return run;
}

TEST(GhostReplay, PoseAtBetweenAndBeyondTheSamples) {
    const GhostRun run = threeSamples();
    struct Case {
        std::uint32_t t;
        glm::vec3 position;
        float degrees;  // about +Y
    };
    // Between samples the blend is the elapsed share of the gap. At 175 it is (175 - 100) / 100 =
    // 0.75, which gives x = 7.5 and 67.5 degrees; at 300 it is (300 - 200) / 200 = 0.5, halfway
    // from 90 to 120 degrees.
    const Case cases[] = {
        {0, {0, 0, 0}, 0.0f},          // before the first: the first pose
        {100, {0, 0, 0}, 0.0f},        // at a sample: that sample
        {150, {5, 0, 0}, 45.0f},       // halfway
        {175, {7.5f, 0, 0}, 67.5f},    // slerp turns evenly
        {200, {10, 0, 0}, 90.0f},
        {300, {10, 10, -2}, 105.0f},   // the longer gap
        {400, {10, 20, -4}, 120.0f},   // the last sample
        {450, {10, 20, -4}, 120.0f},   // after it, up to the finish: stays
        {0xffffffffu, {10, 20, -4}, 120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        glm::vec3 position;
        glm::quat orientation;
        ASSERT_TRUE(run.pose(c.t, position, orientation));
        EXPECT_NEAR(glm::distance(position, c.position), 0.0f, 1e-5f);
        const glm::quat expected = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 1, 0));
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped. A value of 1 means equal orientations.
        EXPECT_NEAR(std::fabs(glm::dot(orientation, expected)), 1.0f, 1e-6f);
        glm::mat4 model;
        ASSERT_TRUE(run.modelMatrix(c.t, model));
        const glm::mat4 want = glm::translate(glm::mat4(1.0f), c.position) * glm::mat4_cast(expected);
        // The matrix must agree with the pose, checked column by column; column 3 is the position.
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(glm::distance(model[col], want[col]), 0.0f, 1e-5f) << col;
    }
}

TEST(GhostReplay, OrientationTakesTheShortWayRound) {
    // q and -q are the same turn: nothing may spin between them.
    GhostRun run;
    run.finishTime = 20;
    const glm::quat q = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    // Both samples hold the same rotation with opposite signs. A blend that ignored the sign would
    // leave it between them, and 10 ms is the midpoint, where the error would be largest.
    run.samples = {{0, glm::vec3(0), q}, {20, glm::vec3(0), -q}};
    glm::vec3 position;
    glm::quat orientation;
    ASSERT_TRUE(run.pose(10, position, orientation));
    EXPECT_NEAR(std::fabs(glm::dot(orientation, q)), 1.0f, 1e-6f);
}

TEST(GhostReplay, EmptyRunHasNoPose) {
    const GhostRun run;
    // A mark: on failure pose must leave the output as it was, so a caller cannot pick up a
    // position that was not recorded.
    glm::vec3 position(7.0f);
    glm::quat orientation;
    EXPECT_FALSE(run.pose(0, position, orientation));
    EXPECT_EQ(position, glm::vec3(7.0f));
    std::uint32_t time = 0;
    // A run without rings has no time for index 0 and must say so instead of reading past the
    // list.
    EXPECT_FALSE(run.ringTime(0, time));
}

// --- course digest ------------------------------------------------------------

struct Course {
    // Pieces carry a name and rings do not, so the digest gets the two kinds as separate lists.
    std::vector<pelk::TrackElement> pieces;
    std::vector<glm::mat4> rings;
};

Course baseCourse() {
    Course c;
    c.pieces = {{"ramp", marbleAt(glm::vec3(0, 60, 0), 0.0f)},
                {"straight", marbleAt(glm::vec3(0, 55, -10), 0.0f)},
                {"left", marbleAt(glm::vec3(0, 55, -20), 90.0f)}};
    // The rings differ in position, as do the pieces, so swapping two of them really changes the
    // course.
    c.rings = {marbleAt(glm::vec3(0, 57, -10), 0.0f), marbleAt(glm::vec3(-5, 56, -20), 0.0f)};
    return c;
}

std::uint64_t digestOf(const Course& c) { return pelk::ghost::courseDigest(c.pieces, c.rings); }

TEST(CourseDigest, ChangesWithWhereAndWhatThePiecesAndRingsAre) {
    const std::uint64_t base = digestOf(baseCourse());
    struct Change {
        const char* name;
        std::function<void(Course&)> apply;
    };
    const Change changes[] = {
        {"piece moved", [](Course& c) { c.pieces[1].matrix[3][2] -= 0.01f; }},
        {"piece turned", [](Course& c) { c.pieces[2].matrix = marbleAt(glm::vec3(0, 55, -20), 91.0f); }},
        {"piece scaled", [](Course& c) { c.pieces[0].matrix[1][1] = 1.5f; }},
        {"piece changes kind", [](Course& c) { c.pieces[2].name = "right"; }},
        {"pieces swapped", [](Course& c) { std::swap(c.pieces[0], c.pieces[1]); }},
        {"piece removed", [](Course& c) { c.pieces.pop_back(); }},
        {"ring moved", [](Course& c) { c.rings[0][3][0] += 0.01f; }},
        {"rings swapped", [](Course& c) { std::swap(c.rings[0], c.rings[1]); }},
        {"ring removed", [](Course& c) { c.rings.pop_back(); }},
        {"ring becomes a piece",
         [](Course& c) {
             // The same matrix moves from one list to the other, so the digest must depend on the
             // kind of an element and not just on the numbers.
             c.pieces.push_back({"ring", c.rings.back()});
             c.rings.pop_back();
         }},
    };
    for (const Change& change : changes) {
        // Starts from the unchanged course each time, so a difference has exactly one cause.
        Course c = baseCourse();
        change.apply(c);
        EXPECT_NE(digestOf(c), base) << change.name;
    }
}

TEST(CourseDigest, IsTheSameForTheSameCourseWhateverTheBestTimeOrLayout) {
    const Course course = baseCourse();
    const std::uint64_t base = digestOf(course);

    // Read back from the file as saved, with two different best times.
    for (double best : {0.0, 12345.0, 9.5e6}) {
        pelk::TrackFileData data;
        // The best time is stored in the track file but must not enter the digest, or a new best
        // time would make the ghost belong to another course.
        pelk::parseTrack(pelk::formatTrack(course.pieces, course.rings, best), data);
        EXPECT_EQ(pelk::ghost::courseDigest(data.records), base) << best;
    }
    // A hand-written file may mix rings among the pieces.
    const std::vector<pelk::TrackRecord> mixed = {{"ring", course.rings[0]},
                                                  {"ramp", course.pieces[0].matrix},
                                                  {"straight", course.pieces[1].matrix},
                                                  {"ring", course.rings[1]},
                                                  {"left", course.pieces[2].matrix}};
    // The rings stand at other places among the pieces, but the order within each kind is
    // unchanged, and that is what counts. Swapping two rings does change the digest, as tested
    // above.
    EXPECT_EQ(pelk::ghost::courseDigest(mixed), base);
}

TEST(CourseDigest, AnEditedCourseDigestsTheSameBeforeAndAfterSaving) {
    // The editor leaves full float precision in memory; the file keeps 6 digits.
    Course edited = baseCourse();
    // Values that need more than 6 digits: 0.1234567 is saved as 0.123457, and 55.000004 as 55.
    edited.pieces[1].matrix[3] = glm::vec4(0.1234567f, 55.000004f, -10.333333f, 1.0f);
    edited.rings[1] = glm::rotate(edited.rings[1], glm::radians(33.3f), glm::vec3(0.3f, 1.0f, 0.1f));
    pelk::TrackFileData saved;
    pelk::parseTrack(pelk::formatTrack(edited.pieces, edited.rings, 1000.0), saved);
    // Without a rounding difference the check below would hold trivially and show nothing.
    ASSERT_NE(saved.records[1].matrix, edited.pieces[1].matrix);  // the file did round
    // The digest has to see a matrix as the file would keep it. Otherwise a ghost recorded right
    // after editing would no longer match once the course was loaded again.
    EXPECT_EQ(pelk::ghost::courseDigest(saved.records), digestOf(edited));
}

// --- splits -------------------------------------------------------------------

TEST(GhostSplit, SignAndRaceDisplayFormat) {
    struct Case {
        std::uint32_t player;
        std::uint32_t ghost;
        const char* text;
    };
    // The text shows minutes, seconds and hundredths, with the rest cut off: 10000 against 11230
    // is -1230 ms, shown as -00:01:23. The sign comes from the exact times, so a lead of 9 ms
    // still reads as a minus before zeros. In the last case 4294967 seconds are 71582 minutes and
    // 47 seconds, and 71582 leaves 2 when divided by 60.
    const Case cases[] = {
        {10000, 11230, "-00:01:23"},  // ahead
        {5420, 5000, "+00:00:42"},    // behind
        {7000, 7000, "+00:00:00"},    // level
        {7000, 7009, "-00:00:00"},    // ahead by less than a hundredth
        {65000, 2999, "+01:02:00"},   // minutes
        {0, 4294967295u, "-02:47:29"},  // the widest gap; minutes wrap at 60 as on the race display
    };
    for (const Case& c : cases) {
        pelk::ghost::GhostSplit split;
        split.show(c.player, c.ghost);
        EXPECT_EQ(split.text(c.player), c.text) << c.player << " vs " << c.ghost;
        // Computed in double, because subtracting the larger unsigned time from the smaller would
        // wrap round.
        const double gap = std::fabs(static_cast<double>(c.player) - static_cast<double>(c.ghost));
        // Without its sign, the split must read exactly like a time on the race display.
        EXPECT_EQ(std::string(c.text).substr(1), pelk::RaceRules::formatTime(gap));
    }
}

TEST(GhostSplit, ShownForTwoSecondsAfterThePickup) {
    pelk::ghost::GhostSplit split;
    // Nothing has been shown yet, so even time 0 must not count as inside the display window.
    EXPECT_EQ(split.text(0), "");
    // pickup is 4294966795, so pickup + 1999 wraps to 1498. The age has to be taken as an unsigned
    // difference, which is still 1999 there; comparing the two times directly would hide the split
    // too early.
    const std::uint32_t pickup = 0xffffffffu - 500;  // the window runs across the wrap
    split.show(pickup, pickup - 10);
    EXPECT_EQ(split.text(pickup), "+00:00:01");
    EXPECT_EQ(split.text(pickup + 1999), "+00:00:01");
    EXPECT_EQ(split.text(pickup + 2000), "");
    // One millisecond before the pickup the unsigned difference is 4294967295, far beyond 2000, so
    // the split is hidden.
    EXPECT_EQ(split.text(pickup - 1), "");
    split.clear();
    EXPECT_EQ(split.text(pickup), "");
}

// --- the game's view ----------------------------------------------------------

TEST_F(GhostFolder, GameFlowWritesEachNewBestOnceAndReplaysIt) {
    pelk::ghost::Ghost ghost(pelk::testConsole(), path);
    ghost.load(kCourse);
    EXPECT_FALSE(ghost.hasGhost());

    // First race: a new best, but no ghost to split against.
    ghost.startRace(kCourse, 2);
    // x grows by 0.01 per millisecond, which makes the replayed position easy to foretell in the
    // second race.
    for (std::uint32_t t = 0; t <= 1000; t += 16) ghost.recordFrame(t, marbleAt(glm::vec3(0.01f * t, 0, 0), 0.0f));
    ghost.ringCollected(0, 400);
    EXPECT_EQ(ghost.splitText(400), "");
    ghost.ringCollected(1, 900);
    // The last argument says that this is a new best time, which is what makes the run be saved
    // and become the ghost.
    EXPECT_TRUE(ghost.finishRace(1000, marbleAt(glm::vec3(10, 0, 0), 0.0f), true));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(ghost.hasGhost());
    // The win screen lasts many updates: a repeated finish neither records nor writes again.
    const auto firstWrite = std::filesystem::last_write_time(path);
    // Moves the file's time two hours back. A second write would set it to now, which shows up
    // even on a file system with coarse time stamps.
    std::filesystem::last_write_time(path, firstWrite - std::chrono::hours(2));
    ghost.recordFrame(1100, glm::mat4(1.0f));
    EXPECT_TRUE(ghost.finishRace(1200, glm::mat4(1.0f), true));
    EXPECT_EQ(std::filesystem::last_write_time(path), firstWrite - std::chrono::hours(2));
    // Still the first finish: neither the frame at 1100 nor the finish at 1200 touched the stored
    // run.
    EXPECT_EQ(ghost.bestRun().finishTime, 1000u);

    // Second race, slower, not a best: splits against the first, file untouched.
    const auto written = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, written - std::chrono::hours(1));
    // The ghost of the first race stays in place while the second is recorded, so there are ring
    // times to compare with.
    ghost.startRace(kCourse, 2);
    ghost.recordFrame(0, glm::mat4(1.0f));
    ghost.ringCollected(0, 523);
    // 523 against 400 is 123 ms behind, shown as 12 hundredths. The text is asked for at 600,
    // within two seconds of the pickup.
    EXPECT_EQ(ghost.splitText(600), "+00:00:12");
    ghost.ringCollected(1, 800);
    // 800 against 900 is 100 ms ahead, and this pickup replaces the earlier split.
    EXPECT_EQ(ghost.splitText(800), "-00:00:10");
    glm::mat4 model;
    ASSERT_TRUE(ghost.modelMatrix(500, model));
    // 500 lies between the samples at 496 and 512, so the expected x is 0.01 * 500 = 5.
    EXPECT_NEAR(model[3][0], 5.0f, 0.2f);
    ASSERT_TRUE(ghost.modelMatrix(5000, model));
    EXPECT_EQ(glm::vec3(model[3]), glm::vec3(10, 0, 0));  // waits at its finish
    // Nothing had to be saved, and that is not a failure.
    EXPECT_TRUE(ghost.finishRace(1500, glm::mat4(1.0f), false));
    // A slower run must not overwrite the better one on disk.
    EXPECT_EQ(std::filesystem::last_write_time(path), written - std::chrono::hours(1));

    // A fresh start reads it back; an edited course drops it.
    pelk::ghost::Ghost again(pelk::testConsole(), path);
    again.load(kCourse);
    ASSERT_TRUE(again.hasGhost());
    // The run in memory and the one read from disk must agree, so a restart shows the same ghost.
    expectSameRun(again.bestRun(), ghost.bestRun());
    // The digest differs by one, so the loaded ghost belongs to another course and is dropped at
    // the start of the race.
    again.startRace(kCourse + 1, 2);
    EXPECT_FALSE(again.hasGhost());
    EXPECT_FALSE(again.modelMatrix(500, model));
}

TEST_F(GhostFolder, FailedSaveSaysSoOnceAndStillReplaysTheRun) {
    // The subfolder does not exist, so the file cannot be created and the save is sure to fail.
    pelk::ghost::Ghost ghost(pelk::testConsole(), folder + "/missing/1.ghost");
    ghost.startRace(kCourse, 0);
    ghost.recordFrame(0, glm::mat4(1.0f));
    testing::internal::CaptureStdout();
    // Returns false for the failed save, although the race itself was recorded.
    EXPECT_FALSE(ghost.finishRace(700, glm::mat4(1.0f), true));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    // The new best lives on in memory, so it can still be raced against until the program ends.
    EXPECT_TRUE(ghost.hasGhost());
}

}  // namespace
