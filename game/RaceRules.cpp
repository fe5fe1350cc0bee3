/*
 * Runs a race by polling: beginRace clears the taken rings and stamps the start, then repeated
 * checkRace calls measure the marble against the rings and at last settle win or loss. What
 * happens queues up in pending until takeEvents hands it on. Elapsed time is derived from
 * raceStartTime, so holdClock leaves time out by moving the start forward.
 */
#include "game/RaceRules.h"

#include "platform/Clock.h"
#include "scene/SceneObject.h"
#include "track/Ring.h"

#include <algorithm>
#include <cmath>

namespace pelk {

namespace {

// (value / divisor) truncated toward zero, modulo modulus; fmod keeps huge times from overflowing an integer.
int field(double value, double divisor, double modulus) {
    return static_cast<int>(std::fmod(std::trunc(value / divisor), modulus));
}

std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

}  // namespace

RaceRules::RaceRules(scene::SceneObject* marbleObject, std::vector<scene::Ring*>* courseRings)
    : rings(courseRings), marble(marbleObject) {}

RaceRules::~RaceRules() = default;

double RaceRules::raceMilliseconds() const {
    return static_cast<double>(platform::ticksBetween(platform::toTicks(raceStartTime), platform::tickCount()));
}

void RaceRules::checkRace() {
    if (!rings) return;
    // Without the empty test a course with no rings would finish at once, as 0 equals 0. The
    // finish is tested before the pickups below, so the call that takes the last ring still leaves
    // the state at Playing.
    if (!rings->empty() && state == GameState::Playing && collectedRings.size() == rings->size()) {
        const double raceTime = raceMilliseconds();
        hasResult = true;
        resultTime = raceTime;
        // Copied before a win overwrites bestTime below.
        resultBestBefore = bestTime;
        // A tie does not win: 50000 against a best of 50000 is Lost.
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
    for (std::size_t i = 0; i < rings->size(); ++i) {
        const int index = static_cast<int>(i);
        // Keeps an index from entering the list twice, which the size comparison above relies on.
        if (isCollected(index)) continue;
        const glm::vec3 ringPosition((*rings)[i]->modelMatrix[3]);
        if (glm::distance(ringPosition, marblePosition) > 1.0f) continue;
        GameEvent taken{GameEventKind::RingTaken};
        taken.ring = index;
        // Read before the push below, so the first ring taken has ordinal 0.
        taken.ordinal = static_cast<int>(collectedRings.size());
        taken.raceTime = raceMilliseconds();
        pending.push_back(taken);
        collectedRings.push_back(index);
    }
}

void RaceRules::beginRace() {
    state = GameState::Playing;
    collectedRings.clear();
    raceStartTime = static_cast<double>(platform::tickCount());
    // resultTime and resultBestBefore keep their old values here, so they count only while
    // hasResult is true.
    hasResult = false;
    pending.push_back({GameEventKind::RaceStarted});
}

void RaceRules::holdClock(double milliseconds) {
    if (!(milliseconds > 0.0) || !std::isfinite(milliseconds)) return;
    // The start is a tick count: it wraps with the counter.
    raceStartTime = std::fmod(raceStartTime + milliseconds, 4294967296.0);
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
    // 83456 ms gives 1 minute, 83 mod 60 = 23 seconds and 8345 mod 100 = 45 hundredths:
    // "01:23:45".
    return twoDigits(field(milliseconds, 60000.0, 60.0)) + ":" + twoDigits(field(milliseconds, 1000.0, 60.0)) + ":" +
           twoDigits(field(milliseconds, 10.0, 100.0));
}

std::string RaceRules::elapsedTimeText() const {
    if (state != GameState::Playing) return {};
    return formatTime(raceMilliseconds());
}

std::string RaceRules::bestTimeText(double milliseconds) const { return formatTime(milliseconds); }

std::string RaceRules::ringCountText() const {
    const std::size_t total = rings ? rings->size() : 0;
    return std::to_string(collectedRings.size()) + "/" + std::to_string(total);
}

}  // namespace pelk
