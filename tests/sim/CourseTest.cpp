// The course as a value: read from the file's records, written back as the game saves.
#include "track/Course.h"
#include "track/TrackFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#ifndef ZORVEL_STAGE_DIR
#error "ZORVEL_STAGE_DIR must name the staged data tree"
#endif

namespace pelk {
namespace {

// Checks that a course survives the way from text to value and back. courseOf parses the text into
// records and builds the Course from them; Course::text() writes it out again, and the tests
// compare either the bytes or the value after a second reading. Both tests go through this helper,
// so a fault in parsing shows up in them as well.
Course courseOf(const std::string& text) {
    TrackFileData file;
    parseTrack(text, file);
    return Course::fromTrack(file);
}

TEST(Course, TheShippedCourseWritesBackByteForByte) {
    // Opened as binary, so that line endings reach the byte comparison unchanged.
    std::ifstream in(std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/1.track", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream text;
    text << in.rdbuf();
    const Course course = courseOf(text.str());
    EXPECT_FALSE(course.pieces.empty());
    EXPECT_FALSE(course.rings.empty());
    EXPECT_EQ(course.text(), text.str());
    EXPECT_EQ(courseOf(course.text()), course);
}

TEST(Course, ReadsPiecesAndRingsInTheirOwnOrderAndDropsOtherWords) {
    // Twelve of a matrix's sixteen numbers; each record adds the last four, its position and a 1.
    const std::string m = " 1 0 0 0 0 1 0 0 0 0 1 0 ";
    const struct {
        const char* name;
        std::string text;
        std::size_t pieces, rings;
        double bestTime;
        const char* written;  // the pieces' keywords as written back, in order
    } cases[] = {
        {"interleaved", "ring" + m + "1 2 3 1\nleft" + m + "0 0 0 1\nring" + m + "4 5 6 1\nramp" + m + "7 8 9 1\n", 2, 2,
         0.0, "left ramp"},
        {"unknown words and a best time", "Writing this to a file.\nstraight" + m + "0 0 0 1\nbesttime 31000\n", 1, 0,
         31000.0, "straight"},
        {"nothing", "", 0, 0, 0.0, ""},
    };
    for (const auto& c : cases) {
        const Course course = courseOf(c.text);
        EXPECT_EQ(course.pieces.size(), c.pieces) << c.name;
        EXPECT_EQ(course.rings.size(), c.rings) << c.name;
        EXPECT_EQ(course.bestTime, c.bestTime) << c.name;
        std::string written;
        for (const CoursePiece& piece : course.pieces) {
            written += std::string(written.empty() ? "" : " ") + pieceKindInfo(piece.kind).keyword;
        }
        EXPECT_EQ(written, c.written) << c.name;
        // Compares values, not text, because unknown words such as the "Writing this" line are
        // dropped and never come back.
        EXPECT_EQ(courseOf(course.text()), course) << c.name << ": what is written reads back the same";
    }
    // Ring order is kept: a ring's position in the list is its index.
    const Course interleaved = courseOf(cases[0].text);
    // Columns are stored one after another, so column 3 holds the position. The piece between the
    // two rings does not use up an index.
    EXPECT_EQ(interleaved.rings[0][3], glm::vec4(1, 2, 3, 1));
    EXPECT_EQ(interleaved.rings[1][3], glm::vec4(4, 5, 6, 1));
}

}  // namespace
}  // namespace pelk
