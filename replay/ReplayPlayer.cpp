/*
 * Races a run again and compares the result with what was recorded. play puts a ReplayActions in
 * charge of the private race's controls, feeds the race each recorded dt and gathers ring and
 * finish times from the events. difference then checks the outcome against the run, from the
 * coarsest mismatch to the finest, and returns at the first.
 */
#include "replay/ReplayPlayer.h"

#include "replay/ReplayActions.h"

#include <cstdio>
#include <cstring>

namespace pelk::replay {

namespace {

// Stricter than ==: 0.0 and -0.0 differ here, and a NaN equals itself when the bits match.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string milliseconds(double time) {
    if (time == ReplayRun::kNoTime) return "not taken";
    char text[64];
    // Seventeen significant digits tell any two different doubles apart, so times that differ in
    // the last bit also print differently.
    std::snprintf(text, sizeof text, "%.17g ms", time);
    return text;
}

}  // namespace

ReplayPlayer::ReplayPlayer(const Course& course) : race(course) {}

ReplayOutcome ReplayPlayer::play(const ReplayRun& run) {
    ReplayActions actions(run, race.world.controls);
    race.world.controls.setActionSource(&actions);
    ReplayOutcome outcome;
    outcome.ringTimes.assign(race.world.drawn.rings.size(), ReplayRun::kNoTime);
    bool started = false;
    // The dt is taken by i, while the actions come from the source's own position, so the two stay
    // together only if each race step polls exactly once.
    for (std::size_t i = 0; i < run.steps.size() && !outcome.finished; ++i) {
        for (const GameEvent& event : race.step(run.steps[i].dt)) {
            if (event.kind == GameEventKind::RaceStarted) {
                started = true;
                // Events before the first start are ignored, and a later start wipes the ring
                // times gathered so far. A ring taken twice keeps its first time.
                outcome.ringTimes.assign(race.world.drawn.rings.size(), ReplayRun::kNoTime);
            } else if (started && event.kind == GameEventKind::RingTaken && event.ring >= 0 &&
                       static_cast<std::size_t>(event.ring) < outcome.ringTimes.size() &&
                       outcome.ringTimes[static_cast<std::size_t>(event.ring)] == ReplayRun::kNoTime) {
                outcome.ringTimes[static_cast<std::size_t>(event.ring)] = event.raceTime;
            } else if (started && event.kind == GameEventKind::RaceFinished) {
                outcome.finished = true;
                outcome.finishTime = event.raceTime;
                outcome.finishStep = i;
            }
        }
    }
    outcome.finalPosition = race.marblePosition();
    // actions lives on this stack frame, so the controls must let go of it before the return.
    race.world.controls.setActionSource(&race.world.handsOff);
    return outcome;
}

std::string ReplayPlayer::difference(const ReplayRun& recorded, const ReplayOutcome& outcome) {
    if (!outcome.finished) return "the replay does not finish the course";
    // finishStep counts from 0: a run of 500 steps must finish in step 499. play stops at the
    // finish, so input left over after it shows up here.
    if (outcome.finishStep + 1 != recorded.steps.size()) {
        return "the replay finishes in step " + std::to_string(outcome.finishStep + 1) + " of " +
               std::to_string(recorded.steps.size());
    }
    if (!sameBits(outcome.finishTime, recorded.finishTime)) {
        return "finish time " + milliseconds(outcome.finishTime) + ", recorded " + milliseconds(recorded.finishTime);
    }
    if (outcome.ringTimes.size() != recorded.ringTimes.size()) return "another number of rings";
    for (std::size_t i = 0; i < outcome.ringTimes.size(); ++i) {
        if (!sameBits(outcome.ringTimes[i], recorded.ringTimes[i])) {
            return "ring " + std::to_string(i) + " at " + milliseconds(outcome.ringTimes[i]) + ", recorded " +
                   milliseconds(recorded.ringTimes[i]);
        }
    }
    if (std::memcmp(&outcome.finalPosition, &recorded.finalPosition, sizeof outcome.finalPosition) != 0) {
        return "the marble ends elsewhere than recorded";
    }
    return {};
}

}  // namespace pelk::replay
