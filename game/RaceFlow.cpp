#include "game/RaceFlow.h"

#include "game/ActionPresses.h"
#include "game/BestTimes.h"
#include "game/ControlsWorld.h"
#include "game/RaceRules.h"
#include "game/TrackEditor.h"
#include "physics/PhysicsWorld.h"
#include "platform/RegularFile.h"
#include "track/PieceKinds.h"
#include "track/Ring.h"
#include "track/Track.h"
#include "track/TrackFile.h"

#include <iostream>
#include <utility>

namespace pelk {

RaceFlow::RaceFlow(const ControlsWorld& world, ActionPresses& keys, TrackEditor& trackEditor, GameEvents& pending)
    : trackPath(world.trackPath),
      trackList(world.trackList),
      ringList(world.ringList),
      looks(world.looks),
      physicsWorld(world.physicsWorld),
      referee(world.referee),
      presses(keys),
      editor(trackEditor),
      events(pending),
      lock(world.saveLock) {
    // Piece i must own body i: both lists start from nothing together.
    trackList->clear();
    physicsWorld->removeAllTrackBodies();
    ringList->clear();
    saveGuard.setLock(world.saveLock);
    if (!trackPath.empty()) loadTrack(trackPath);
    referee->bestTime = bestTime;
}

void RaceFlow::follow(const GameEvents& happened) {
    bool save = false;
    for (const GameEvent& event : happened) {
        if (event.kind == GameEventKind::RaceFinished && event.newBest) {
            bestTime = event.raceTime;
            save = true;
        }
        if (event.kind == GameEventKind::WinScreenShown) save = true;
    }
    if (save && !trackPath.empty()) saveOwed = !saveTrack(trackPath);
}

void RaceFlow::retryOwedSave() {
    if (saveOwed && !trackPath.empty()) saveOwed = !saveTrack(trackPath);
}

void RaceFlow::startKeys(std::uint32_t now) {
    if (presses.oneShot(Action::StartRace, now)) {
        editor.leave();
        startRace(true);
    }
    if (presses.oneShot(Action::ShowWinScreen, now)) {
        referee->state = GameState::Won;
        events.push_back({GameEventKind::WinScreenShown});
    }
}

void RaceFlow::resetKey(std::uint32_t now) {
    if (!presses.oneShot(Action::ResetBestTime, now)) return;
    referee->bestTime = resetBestTime;
    bestTime = resetBestTime;
    events.push_back({GameEventKind::BestTimeReset});
}

void RaceFlow::restartKey() {
    if (presses.held(Action::QuickRestart)) startRace(false);
}

void RaceFlow::saveKey() {
    if (presses.held(Action::SaveTrack) && !trackPath.empty()) saveTrack(trackPath);
}

void RaceFlow::startRace(bool copyBest) {
    saveOwed = false;
    physicsWorld->resetMarble();
    if (copyBest) referee->bestTime = bestTime;
    referee->beginRace();
}

void RaceFlow::loadTrack(std::string path) {
    // Leftovers of saves killed midway, from before this run.
    const std::size_t slash = path.rfind('/');
    if (saveGuard.mayWrite()) {
        platform::removeStaleTemporaries(slash == std::string::npos ? "." : path.substr(0, slash),
                                         {path.substr(slash == std::string::npos ? 0 : slash + 1)},
                                         platform::processStartTime());
    }
    TrackFileData data;
    // Only a "besttime" record changes the best time.
    data.bestTime = bestTime;
    TrackReadProblem problem;
    const bool read = readTrackFile(path, data, problem);
    saveGuard.loaded(path, read, problem.missing, problem.why);
    if (!read) {
        std::cout << "Impossible to open the file !\n" << path << std::flush;
        // Nothing came in: the course as it stands is what the editor starts from.
        stored = course();
        return;
    }
    loadCourse(Course::fromTrack(data));
    std::cout << bestTime << "\n";
    if (bestTime == 0.0) bestTime = noBestTime;
}

void RaceFlow::loadCourse(const Course& course) {
    addCourse(course);
    stored = this->course();
}

void RaceFlow::addCourse(const Course& course) {
    // Piece i owns body i: each piece adds its body as it is built, in course order.
    for (const CoursePiece& piece : course.pieces) {
        trackList->push_back(new scene::Track(piece.placement, looks, physicsWorld, pieceBasePath(piece.kind)));
    }
    for (const glm::mat4& ring : course.rings) ringList->push_back(new scene::Ring(ring, looks));
    bestTime = course.bestTime;
}

bool RaceFlow::unsaved() const {
    const Course now = course();
    return now.pieces != stored.pieces || now.rings != stored.rings;
}

Course RaceFlow::course() const {
    Course now;
    now.pieces.reserve(trackList->size());
    for (const scene::SceneObject* object : *trackList) {
        // Only pieces can be written back under a keyword the loader knows.
        const auto* piece = dynamic_cast<const scene::Track*>(object);
        if (!piece) continue;
        if (const auto kind = pieceKindFromKeyword(piece->getName())) now.pieces.push_back({*kind, editor.restPose(object)});
    }
    now.rings.reserve(ringList->size());
    for (const scene::Ring* ring : *ringList) now.rings.push_back(editor.restPose(ring));
    now.bestTime = bestTime;
    return now;
}

void RaceFlow::dropCourse() {
    editor.dropSelection();
    for (scene::SceneObject* piece : *trackList) delete piece;
    trackList->clear();
    for (scene::Ring* ring : *ringList) delete ring;
    ringList->clear();
    // Piece i owns body i: both start from nothing together.
    physicsWorld->removeAllTrackBodies();
    referee->collectedRings.clear();
}

void RaceFlow::switchTrack(std::string path) {
    dropCourse();
    trackPath = std::move(path);
    // A file without a best time is raced as one with none, not against the last course's.
    bestTime = 0.0;
    saveGuard = TrackSaveGuard{};
    saveGuard.setLock(lock);
    loadTrack(trackPath);
    if (bestTime == 0.0) bestTime = noBestTime;
    referee->bestTime = bestTime;
    events.push_back({GameEventKind::CourseReplaced});
}

void RaceFlow::replaceCourse(const Course& course) {
    dropCourse();
    addCourse(course);
    referee->bestTime = bestTime;
    events.push_back({GameEventKind::CourseReplaced});
}

bool RaceFlow::saveTrack(std::string path) {
    std::string content = course().text();
    // A held Left Ctrl + S saves every update: the bytes this controller already wrote to
    // the same, untouched file would only cost two disk flushes again.
    const FileStamp stamp = FileStamp::of(path);
    if (path == lastSavedPath && content == lastSavedContent && stamp.exists && stamp == lastSavedStamp) {
        if (path == trackPath) stored = course();
        return true;
    }
    // A failure is said once and tried again now and then, not every update.
    const std::uint32_t now = presses.now();
    if (!saveGuard.maySave(path, editor.editMode && presses.held(Action::SaveTrack), now)) return false;
    std::string why;
    const bool written = writeFileAtomically(path, content, why);
    saveGuard.saved(path, written, why, now);
    if (written) {
        if (path == trackPath) stored = course();
        lastSavedPath = path;
        lastSavedContent = std::move(content);
        lastSavedStamp = FileStamp::of(path);
    }
    return written;
}

}  // namespace pelk
