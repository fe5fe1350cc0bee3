#include "app/Game.h"
#include "app/Globals.h"
#include "audio/FallWatch.h"
#include "coursegen/CourseGenerator.h"
#include "coursegen/CourseProver.h"
#include "audio/SoundEvents.h"
#include "effects/MyCollision.h"
#include "effects/ParticleRenderer.h"
#include "game/Controls.h"
#include "game/Simulation.h"
#include "ghost/CourseDigest.h"
#include "ghost/Ghost.h"
#include "physics/MarbleContacts.h"
#include "platform/Clock.h"
#include "scene/Murble.h"
#include "scene/ViewFrustum.h"
#include "track/TrackFile.h"

#include <ctime>
#include <iostream>

namespace pelk {

namespace {

// What the step changes that the sound and the ghost answer to.
struct RaceSnapshot {
    GameState state;
    std::size_t ringsTaken;
    double raceStartTime;
    unsigned bestTimeResets;
    unsigned courseRequests;
};

RaceSnapshot snapshot() {
    return {myCollision->state, myCollision->collectedRings.size(), myCollision->raceStartTime,
            controls->bestTimeResets, controls->courseRequests};
}

// K in the editor: a new course of a fresh seed, proven winnable by the autopilot, in
// place of the old one. Left Ctrl + S saves it as any edit.
void generateCourse() {
    const std::uint64_t seed = static_cast<std::uint64_t>(std::time(nullptr)) * 1000u + platform::tickCount() % 1000u;
    const coursegen::CourseGenerator generator(seed, coursegen::CourseGenerator::defaultPieces);
    const auto proven =
        coursegen::findProvenCourse(generator, coursegen::defaultCandidateLimit, coursegen::autopilotProver);
    if (!proven) {
        std::cout << "No course of seed " << seed << " could be won: the course stays." << std::endl;
        return;
    }
    TrackFileData course;
    parseTrack(proven->course.toTrackText(proven->bestTime), course);
    controls->replaceCourse(course);
    std::cout << "Generated course, seed " << seed << ", autopilot " << RaceRules::formatTime(proven->raceTime)
              << std::endl;
}

// The best run: recorded while racing (not while editing), kept on a new best, dropped with C.
void followGhost(const RaceSnapshot& before) {
    if (!raceGhost) return;
    if (controls->bestTimeResets != before.bestTimeResets) raceGhost->forget();
    const bool started = myCollision->raceStartTime != before.raceStartTime;
    if (started) raceGhost->startRace(ghost::courseDigest(trackList, ringList), ringList.size());
    if (controls->editMode || before.state != GameState::Playing) return;

    const auto t = static_cast<std::uint32_t>(myCollision->raceMilliseconds());
    const std::vector<int>& taken = myCollision->collectedRings;
    for (std::size_t i = before.ringsTaken; i < taken.size(); ++i) raceGhost->ringCollected(taken[i], t);
    if (myCollision->state == GameState::Playing) {
        raceGhost->recordFrame(t, murble->modelMatrix);
    } else if (myCollision->hasResult) {
        // The win-screen key ends no race by the rules: only a real finish counts.
        const bool newBest = myCollision->state == GameState::Won;
        raceGhost->finishRace(static_cast<std::uint32_t>(myCollision->resultTime), murble->modelMatrix, newBest);
    }
}

void followSound(const RaceSnapshot& before, double dt) {
    const MarbleContacts::Sample contact = marbleContacts ? marbleContacts->take() : MarbleContacts::Sample{};
    if (!gameAudio) return;
    if (controls->soundMuted != gameAudio->muted()) gameAudio->toggleMute();
    if (myCollision->raceStartTime != before.raceStartTime) gameAudio->raceStarted();
    const bool racing = myCollision->state == GameState::Playing && !controls->editMode;
    if (racing) {
        gameAudio->contact(contact.impulse);
        gameAudio->rolling(contact.speed, contact.touching);
        const std::vector<int>& taken = myCollision->collectedRings;
        // Pitch climbs with progress: the how-many-th ring this is.
        for (std::size_t i = before.ringsTaken; i < taken.size(); ++i) {
            gameAudio->ringCollected(static_cast<int>(i), static_cast<int>(ringList.size()));
        }
        if (fallWatch && fallWatch->update(murble->modelMatrix[3].y)) gameAudio->fell();
    } else {
        gameAudio->rolling(0.0f, false);
    }
    gameAudio->screenShown(static_cast<audio::Screen>(myCollision->state));
    gameAudio->update(static_cast<float>(dt));
}

}  // namespace

void updateFrame() {
    const double dt = frameTime;
    const RaceSnapshot before = snapshot();
    Simulation(controls, physicsWorld, murble, myCollision, rotationPosition).step(dt);
    if (controls->courseRequests != before.courseRequests) generateCourse();
    // The editor may have moved the course's lowest piece.
    if (fallWatch && myCollision->raceStartTime != before.raceStartTime) *fallWatch = audio::FallWatch(fallHeight());
    followGhost(before);
    followSound(before, dt);
    // What the race frame draws from: the controller's camera, the trail, the culling volume.
    projectionMatrix = controls->projection;
    viewMatrix = controls->view;
    particleRenderer->simulate(static_cast<float>(dt), glm::vec3(murble->modelMatrix[3]));
    viewFrustum->setCamera(controls->eye, controls->center, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace pelk
