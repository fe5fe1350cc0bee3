#pragma once
#include "game/race/GameEvent.h"
#include "platform/FileStamp.h"
#include "track/Course.h"
#include "track/TrackSaveGuard.h"

#include <cstdint>
#include <string>

namespace pelk {

namespace platform {
class FolderLock;
}  // namespace platform

class ActionPresses;
class LiveCourse;
class PhysicsWorld;
class RaceRules;
class TrackEditor;
struct ControlsWorld;

// Starting and restarting races, the best time, and the course with its track file:
// loading it, replacing it, and saving it after a win or on Left Ctrl + S.
class RaceFlow {
public:
    // Starts the drawn course and bodies from nothing and loads the world's track; the
    // referee's time to beat is the loaded best time.
    RaceFlow(const ControlsWorld& world, platform::Log& log, LiveCourse& course, ActionPresses& presses,
             TrackEditor& editor, GameEvents& events);

    // The step's events: a new best (RaceFinished) saves the track with it, B's win screen
    // (WinScreenShown) saves it with the best time as it is; each once.
    void follow(const GameEvents& happened);
    // A save owed by a finish or B that failed is tried again (as often as the save guard
    // allows) until it is written or the next race starts.
    void retryOwedSave();
    // Enter (leaves the editor), then B: the win screen, no time taken.
    void startKeys(std::uint32_t now);
    // C: the best time back to the reset time.
    void resetKey(std::uint32_t now);
    // N, while held.
    void restartKey();
    // Left Ctrl + S in the editor.
    void saveKey();

    void startRace(bool copyBest);
    void loadTrack(std::string path);
    // Adds the course as loading a file does: what it holds counts as saved.
    void loadCourse(const Course& course);
    // In place of the course; unsaved until saved.
    void replaceCourse(const Course& course);
    // The pieces or rings differ from those last loaded or saved to the track file (the
    // best time is no edit; nothing is read from the disk to tell).
    bool unsaved() const;
    // Another course file in place of the course: its pieces, rings and best time come in
    // as they do at start, and wins and Left Ctrl + S save there from now on.
    void switchTrack(std::string path);
    Course course() const;
    // False when nothing was written (refused, or the write failed).
    bool saveTrack(std::string path);

    double bestTime = 0.0;
    std::string trackPath;

private:
    LiveCourse& live;
    PhysicsWorld* physicsWorld;
    RaceRules* referee;
    ActionPresses& presses;
    TrackEditor& editor;
    GameEvents& events;
    platform::Log& log;
    // What the last successful save wrote, and where.
    std::string lastSavedPath;
    std::string lastSavedContent;
    FileStamp lastSavedStamp;
    TrackSaveGuard saveGuard;
    const platform::FolderLock* lock;
    bool saveOwed = false;

    void dropCourse();
    // The course's pieces, rings and best time in place of the live ones.
    void bring(const Course& course);

    Course stored;  // as last loaded or saved
};

}  // namespace pelk
