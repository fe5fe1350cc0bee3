#include "game/RaceFlow.h"

#include "game/input/ActionPresses.h"
#include "game/race/BestTimes.h"
#include "game/ControlsWorld.h"
#include "game/race/LiveCourse.h"
#include "game/race/RaceRules.h"
#include "game/editor/TrackEditor.h"
#include "physics/PhysicsWorld.h"
#include "platform/RegularFile.h"
#include "track/DrawnCourse.h"
#include "track/CourseEdit.h"
#include "track/TrackFile.h"

#include <utility>

namespace pelk {

RaceFlow::RaceFlow(const ControlsWorld& world, platform::Log& sink, LiveCourse& course, ActionPresses& keys,
                   TrackEditor& trackEditor, GameEvents& pending)
    : trackPath(world.trackPath),
      live(course),
      physicsWorld(world.physicsWorld),
      referee(world.referee),
      presses(keys),
      editor(trackEditor),
      events(pending),
      log(sink),
      saveGuard(log),
      lock(world.saveLock) {
    // Piece i must own body i: both lists start from nothing together, as the course does.
    world.drawn->pieces.clear();
    physicsWorld->removeAllTrackBodies();
    world.drawn->rings.clear();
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
        log.write("Impossible to open the file !\n" + path);
        // Nothing came in: the course as it stands is what the editor starts from.
        stored = live.layout();
        return;
    }
    loadCourse(Course::fromTrack(data));
    log.say(platform::line(bestTime));
    if (bestTime == 0.0) bestTime = noBestTime;
}

void RaceFlow::loadCourse(const Course& course) {
    bring(course);
    stored = live.layout();
}

void RaceFlow::bring(const Course& course) {
    live.apply(CourseEdit::replace(course));
    bestTime = course.bestTime;
}

bool RaceFlow::unsaved() const {
    const Course& now = live.layout();
    return now.pieces != stored.pieces || now.rings != stored.rings;
}

Course RaceFlow::course() const {
    Course now = live.layout();
    now.bestTime = bestTime;
    return now;
}

void RaceFlow::dropCourse() {
    editor.dropSelection();
    live.clear();
}

void RaceFlow::switchTrack(std::string path) {
    dropCourse();
    trackPath = std::move(path);
    // A file without a best time is raced as one with none, not against the last course's.
    bestTime = 0.0;
    saveGuard = TrackSaveGuard(log);
    saveGuard.setLock(lock);
    loadTrack(trackPath);
    if (bestTime == 0.0) bestTime = noBestTime;
    referee->bestTime = bestTime;
    events.push_back({GameEventKind::CourseReplaced});
}

void RaceFlow::replaceCourse(const Course& course) {
    // A whole new course: no selection, no ring taken in it.
    editor.dropSelection();
    referee->collectedRings.clear();
    bring(course);
    referee->bestTime = bestTime;
    events.push_back({GameEventKind::CourseReplaced});
}

bool RaceFlow::saveTrack(std::string path) {
    std::string content = course().text();
    // A held Left Ctrl + S saves every update: the bytes this controller already wrote to
    // the same, untouched file would only cost two disk flushes again.
    const FileStamp stamp = FileStamp::of(path);
    if (path == lastSavedPath && content == lastSavedContent && stamp.exists && stamp == lastSavedStamp) {
        if (path == trackPath) stored = live.layout();
        return true;
    }
    // A failure is said once and tried again now and then, not every update.
    const std::uint32_t now = presses.now();
    if (!saveGuard.maySave(path, editor.editMode && presses.held(Action::SaveTrack), now)) return false;
    std::string why;
    const bool written = writeFileAtomically(path, content, why);
    saveGuard.saved(path, written, why, now);
    if (written) {
        if (path == trackPath) stored = live.layout();
        lastSavedPath = path;
        lastSavedContent = std::move(content);
        lastSavedStamp = FileStamp::of(path);
    }
    return written;
}

}  // namespace pelk
