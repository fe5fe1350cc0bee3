/*
 * Converts between the records of a track file and a course, keeping the order within pieces and
 * within rings.
 */
#include "track/Course.h"

#include "track/TrackFile.h"

namespace pelk {

Course Course::fromTrack(const TrackFileData& file) {
    Course course;
    for (const TrackRecord& record : file.records) {
        // Records that are neither rings nor a known piece kind are dropped, so text() does not
        // write them back.
        if (record.keyword == "ring") {
            course.rings.push_back(record.matrix);
        } else if (const auto kind = pieceKindFromKeyword(record.keyword)) {
            course.pieces.push_back({*kind, record.matrix});
        }
    }
    course.bestTime = file.bestTime;
    return course;
}

std::string Course::text() const {
    std::vector<TrackElement> elements;
    elements.reserve(pieces.size());
    for (const CoursePiece& piece : pieces) elements.push_back({pieceKindInfo(piece.kind).keyword, piece.placement});
    return formatTrack(elements, rings, bestTime);
}

}  // namespace pelk
