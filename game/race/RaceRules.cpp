/*
 * Runs a race from a count of 1/60 s sub-steps, the indices of the taken rings and a state.
 * beginRace marks the starting count, stepped advances it, and checkRace looks first for the
 * race's end, then for rings near the marble. What happens waits in pending until takeEvents hands
 * it over.
 */
#include "game/race/RaceRules.h"

#include "scene/SceneObject.h"
#include "track/DrawnCourse.h"

#include <algorithm>
#include <cmath>

namespace pelk {

namespace {

// (value / divisor) truncated toward zero, modulo modulus; fmod keeps huge times from overflowing an integer.
int field(double value, double divisor, double modulus) {
    // For the finite, non-negative times formatTime passes, the remainder lies between 0 and
    // modulus - 1, so the cast fits.
    return static_cast<int>(std::fmod(std::trunc(value / divisor), modulus));
}

std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

}  // namespace

RaceRules::RaceRules(scene::SceneObject* marbleObject, const DrawnCourse* drawnCourse)
    : course(drawnCourse), marble(marbleObject) {}

RaceRules::~RaceRules() = default;

double RaceRules::subStepMilliseconds(std::uint32_t subSteps) {
    // Widened to 64 bits because the product would overflow 32 after about 4.29 million sub-steps.
    // The division drops fractions: 1, 2 and 3 sub-steps give 16, 33 and 50.
    return static_cast<double>(static_cast<std::uint64_t>(subSteps) * 1000u / 60u);
}

double RaceRules::raceMilliseconds() const {
    // Unsigned subtraction stays right when steps wraps at 2^32. The newest sub-step is left out:
    // 4 elapsed count as 3, or 50 ms.
    const std::uint32_t elapsed = steps - raceStartStep;
    return elapsed == 0 ? 0.0 : subStepMilliseconds(elapsed - 1);
}

void RaceRules::checkRace() {
    if (!course) return;
    // The end is the check after the last ring's, a sub-step on: its time is one sub-step more.
    if (!course->rings.empty() && state == GameState::Playing && collectedRings.size() == course->rings.size()) {
        if (steps == lastRingStep) return;
        const double raceTime = raceMilliseconds();
        hasResult = true;
        resultTime = raceTime;
        // Copied before a win overwrites bestTime, so the result keeps the time it raced against.
        resultBestBefore = bestTime;
        const bool won = bestTime > raceTime;
        if (won) {
            bestTime = raceTime;
            state = GameState::Won;
        } else {
            state = GameState::Lost;
        }
        GameEvent finished{GameEventKind::RaceFinished};
        finished.raceTime = raceTime;
        finished.won = won;
        finished.newBest = won;
        pending.push_back(finished);
        return;
    }
    // Off a race (start, win and lose screens) the marble rolls on, but takes no ring.
    if (!marble || state != GameState::Playing) return;
    const glm::vec3 marblePosition(marble->modelMatrix[3]);
    for (std::size_t i = 0; i < course->rings.size(); ++i) {
        const int index = static_cast<int>(i);
        if (isCollected(index)) continue;
        const glm::vec3 ringPosition(course->rings[i]->modelMatrix[3]);
        // A ring exactly 1.0 away is taken, and the loop goes on, so one check can take several.
        if (glm::distance(ringPosition, marblePosition) > 1.0f) continue;
        GameEvent taken{GameEventKind::RingTaken};
        taken.ring = index;
        // Read before the ring is added, so the first ring gets 0.
        taken.ordinal = static_cast<int>(collectedRings.size());
        taken.raceTime = raceMilliseconds();
        pending.push_back(taken);
        collectedRings.push_back(index);
        lastRingStep = steps;
    }
}

void RaceRules::beginRace() {
    state = GameState::Playing;
    collectedRings.clear();
    raceStartStep = steps;
    lastRingStep = steps;
    hasResult = false;
    pending.push_back({GameEventKind::RaceStarted});
}

void RaceRules::takeEvents(GameEvents& into) {
    into.insert(into.end(), pending.begin(), pending.end());
    pending.clear();
}

bool RaceRules::isCollected(int index) const {
    return std::find(collectedRings.begin(), collectedRings.end(), index) != collectedRings.end();
}

std::string RaceRules::formatTime(double milliseconds) {
    // A hand-edited besttime may be anything: below zero reads as no time at all.
    if (!std::isfinite(milliseconds) || milliseconds < 0.0) milliseconds = 0.0;
    // Fields are cut, not rounded: 83456 ms gives 1 minute, 83 mod 60 = 23 seconds and 8345 mod
    // 100 = 45 hundredths, so 01:23:45.
    return twoDigits(field(milliseconds, 60000.0, 60.0)) + ":" + twoDigits(field(milliseconds, 1000.0, 60.0)) + ":" +
           twoDigits(field(milliseconds, 10.0, 100.0));
}

std::string RaceRules::elapsedTimeText() const {
    if (state != GameState::Playing) return {};
    return formatTime(raceMilliseconds());
}

std::string RaceRules::bestTimeText(double milliseconds) const { return formatTime(milliseconds); }

std::string RaceRules::ringCountText() const {
    const std::size_t total = course ? course->rings.size() : 0;
    return std::to_string(collectedRings.size()) + "/" + std::to_string(total);
}

}  // namespace pelk
