#pragma once
// The course of the day: one course a UTC date, the same for every player that day. Its
// seed comes from the date alone (days since 1970-01-01 through SplitMix64), so a change
// of the derivation changes every player's course: the test pins a table of them.
#include "coursegen/CourseProver.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace pelk::coursegen {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1 .. 12
    int day = 1;    // 1 .. 31
    bool operator==(const CivilDate& other) const {
        return year == other.year && month == other.month && day == other.day;
    }
};

class DayCourse {
public:
    // Kept beside the player's other tracks; an earlier day's course is replaced.
    static constexpr const char* fileName = "day.track";
    // A medium course: longer than the first shipped ones, rings off the line.
    static constexpr int pieces = 20;
    static constexpr int difficulty = 5;

    static std::int64_t daysSinceEpoch(const CivilDate& date);
    static CivilDate fromDays(std::int64_t days);
    // Today in UTC, from the system clock.
    static CivilDate today();
    static std::uint64_t seedOf(const CivilDate& date);

    static std::string isoText(const CivilDate& date);      // "2026-12-14"
    static std::string recordKey(const CivilDate& date);    // "day-2026-12-14": no earlier day's record counts
    static std::string name(const CivilDate& date);         // "Course of the day 2026-12-14"

    // Whether the autopilot has the piece meshes (PELK_Zorvel/ in the working folder) to race on.
    static bool meshesThere();
    // The date's course, proven by prove (candidates in order, as the generator tries them).
    static std::optional<ProvenCourse> make(const CivilDate& date, const CourseProver& prove,
                                            const std::atomic<bool>* stop = nullptr);
    // Whether the file at path holds the proven course's layout (whatever its best time).
    static bool holds(const std::string& path, const ProvenCourse& course);
    // Writes the proven course's file to path, unless the file there already holds the same
    // layout (then its best time, the player's, stays). False, with why, when it cannot.
    static bool store(const std::string& path, const ProvenCourse& course, std::string& why);
};

}  // namespace pelk::coursegen
