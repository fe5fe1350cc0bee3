/*
 * Turns a UTC date into a day number, the day number into a seed, and the seed into the first
 * candidate course the given prover wins. The two calendar conversions are inverses, and the seed
 * rests on them, so they must agree exactly. Storing first compares the layout already on disk and
 * writes only when it differs or cannot be read. Nothing is kept between calls.
 */
#include "coursegen/DayCourse.h"

#include "coursegen/SplitMix64.h"
#include "platform/RegularFile.h"
#include "track/Course.h"
#include "track/PieceKinds.h"
#include "track/TrackFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace pelk::coursegen {

namespace {

// Howard Hinnant's days-from-civil, exact for the proleptic Gregorian calendar.
std::int64_t civilToDays(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March, so the leap day comes last and one formula fits the months. 1970-01-01
    // becomes year 1969: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 is
    // day 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

std::int64_t DayCourse::daysSinceEpoch(const CivilDate& date) {
    return civilToDays(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
}

CivilDate DayCourse::fromDays(std::int64_t days) {
    days += 719468;
    // Subtracting 146096 makes the division round down for negative counts, which keeps doe within
    // 0 .. 146096.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return CivilDate{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

CivilDate DayCourse::today() {
    // Seconds before 1970 round down too: -1 gives day -1, 1969-12-31, not day 0.
    const std::time_t now = std::time(nullptr);
    // Whole days since the epoch: UTC, whatever the local zone.
    return fromDays(static_cast<std::int64_t>(now >= 0 ? now / 86400 : (now - 86399) / 86400));
}

std::uint64_t DayCourse::seedOf(const CivilDate& date) {
    // One mixing step spreads consecutive day numbers into seeds that look unrelated.
    return SplitMix64(static_cast<std::uint64_t>(daysSinceEpoch(date))).next();
}

std::string DayCourse::isoText(const CivilDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string DayCourse::recordKey(const CivilDate& date) { return "day-" + isoText(date); }

std::string DayCourse::name(const CivilDate& date) { return "Course of the day " + isoText(date); }

bool DayCourse::meshesThere() {
    for (const PieceKindInfo& kind : pieceKinds) {
        if (!platform::isReadableRegularFile(pieceBasePath(kind.kind) + ".stl")) return false;
    }
    return true;
}

std::optional<ProvenCourse> DayCourse::make(const CivilDate& date, const CourseProver& prove,
                                            const std::atomic<bool>* stop) {
    const CourseGenerator generator(seedOf(date), pieces, difficulty);
    return findProvenCourse(generator, defaultCandidateLimit, prove, stop);
}

bool DayCourse::holds(const std::string& path, const ProvenCourse& course) {
    TrackFileData made;
    // The proven course goes through its own text as well, so any rounding in the format affects
    // both sides alike and the exact comparison below holds.
    parseTrack(course.course.toTrackText(course.bestTime), made);
    const Course wanted = Course::fromTrack(made);
    TrackFileData there;
    if (!readTrackFile(path, there)) return false;
    const Course held = Course::fromTrack(there);
    return held.pieces == wanted.pieces && held.rings == wanted.rings;
}

bool DayCourse::store(const std::string& path, const ProvenCourse& course, std::string& why) {
    // A matching layout counts as success and leaves why untouched.
    if (holds(path, course)) return true;
    // Written beside and renamed over, but not flushed to the disk: a file that does not
    // hold the day's course (after a crash, say) is only made again from the date.
    AtomicWrite rules;
    rules.flush = false;
    return writeFileAtomically(path, course.course.toTrackText(course.bestTime), why, rules);
}

}  // namespace pelk::coursegen
