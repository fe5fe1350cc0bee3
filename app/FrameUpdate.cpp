#include "app/AuthorGhostJob.h"
#include "app/CourseGenerationJob.h"
#include "app/Game.h"
#include "game/options/OptionsScreen.h"
#include "game/options/PlayerOptions.h"
#include "audio/SoundEvents.h"
#include "coursegen/CourseGenerator.h"
#include "effects/MyCollision.h"
#include "effects/ParticleRenderer.h"
#include "game/Controls.h"
#include "game/courses/CourseSet.h"
#include "game/Simulation.h"
#include "ghost/CourseDigest.h"
#include "ghost/Ghost.h"
#include "replay/BestReplay.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayRun.h"
#include "replay/ReplayViewer.h"
#include "physics/MarbleContacts.h"
#include "platform/ConsoleLog.h"
#include "platform/PassHook.h"
#include "scene/Murble.h"
#include "scene/SceneAssets.h"
#include "scene/ViewFrustum.h"

#include <ctime>
#include <iostream>
#include <string>

namespace pelk {

namespace {

// What the sound calls the screen the game shows.
audio::Screen screenOf(GameState state) {
    switch (state) {
        case GameState::Start: return audio::Screen::Start;
        case GameState::Playing: return audio::Screen::Playing;
        case GameState::Won: return audio::Screen::Won;
        case GameState::Lost: return audio::Screen::Lost;
    }
    return audio::Screen::Start;
}

bool any(const GameEvents& events, GameEventKind kind) {
    for (const GameEvent& event : events) {
        if (event.kind == kind) return true;
    }
    return false;
}

// The frame's events as a benchmark listening to the passes hears them.
const char* heardAs(GameEventKind kind) {
    switch (kind) {
        case GameEventKind::RaceStarted: return "event RaceStarted";
        case GameEventKind::RingTaken: return "event RingTaken";
        case GameEventKind::RaceFinished: return "event RaceFinished";
        case GameEventKind::WinScreenShown: return "event WinScreenShown";
        case GameEventKind::BestTimeReset: return "event BestTimeReset";
        case GameEventKind::CourseReplaced: return "event CourseReplaced";
        case GameEventKind::CourseRequested: return "event CourseRequested";
        case GameEventKind::CourseChosen: return "event CourseChosen";
        case GameEventKind::EditorEntered: return "event EditorEntered";
        case GameEventKind::MarbleFell: return "event MarbleFell";
        case GameEventKind::MuteToggled: return "event MuteToggled";
        case GameEventKind::TextureFiltersChanged: return "event TextureFiltersChanged";
        case GameEventKind::Paused: return "event Paused";
        case GameEventKind::Resumed: return "event Resumed";
        case GameEventKind::MarblePutBack: return "event MarblePutBack";
        case GameEventKind::SaveAsNewRequested: return "event SaveAsNewRequested";
        case GameEventKind::ReplayRequested: return "event ReplayRequested";
    }
    return "event";
}

}  // namespace

void Game::update(double dt) {
    step(dt);
    followHud(dt);
}

void Game::step(double dt) {
    if (followWatching(dt)) return;
    if (followOptions(dt)) return;
    const GameEvents& events = simulation->step(dt);
    followPause(events);
    passHook.done("race rules");
    if (passHook.listening()) {
        for (const GameEvent& event : events) passHook.done(heardAs(event.kind));
    }
    playerOptions->keepCamera(*controls);
    followCourseGeneration(events);
    passHook.done("course generation");
    followDayCourse();
    followSaveAsNew(events);
    passHook.done("player courses");
    followGhost(events);
    followReplay(events, dt);
    passHook.done("ghost");
    followAuthorGhost(events);
    passHook.done("author ghost");
    followSound(events, dt);
    passHook.done("sound");
    // F4, F5: the controller only flips the switches; the textures are the game's to set.
    if (any(events, GameEventKind::TextureFiltersChanged)) {
        sceneAssets->textures().setMagnification(controls->switches().nearestMagnification);
        sceneAssets->textures().setMinification(controls->switches().nearestMinification);
    }
    followView(dt);
    passHook.done("trail and camera");
}

void Game::followHud(double dt) {
    frame.frameSeconds = dt;
    frame.paused = racePaused;
    frame.optionsLines = optionsLines();
    frame.watchingLabel = watchingLabel();
}

void Game::followView(double dt) {
    frame.projection = controls->camera().projection;
    frame.view = controls->camera().view;
    // Paused, the trail stands still with the marble.
    const float trailTime = racePaused ? 0.0f : static_cast<float>(dt);
    particleRenderer->simulate(trailTime, glm::vec3(murble->modelMatrix[3]));
    viewFrustum->setCamera(controls->camera().eye, controls->camera().center, glm::vec3(0.0f, 1.0f, 0.0f));
}

// O on the start screen or over a paused race: the options screen. Each change is heard
// and felt at once; the file is written when the screen closes.
bool Game::followOptions(double dt) {
    const bool mayOpen = (myCollision->rules.state == GameState::Start && !controls->editor().editMode) || racePaused;
    Options edited = playerOptions->current();
    const bool closed = optionsScreen->update(mayOpen, edited);
    followWindowChoice(edited);
    followGraphicsChoice(edited);
    if (!optionsScreen->open() && !closed) return false;
    playerOptions->preview(edited, *controls);
    gameAudio->setVolumes(edited.effectsVolume, edited.musicVolume);
    if (closed) playerOptions->keep();
    // Only the music goes on below the screen.
    gameAudio->screenShown(screenOf(myCollision->rules.state));
    gameAudio->update(static_cast<float>(dt));
    return true;
}

// K in the editor: a new course of a fresh seed, proven winnable by the autopilot on a
// worker, in place of the old one once proven. Left Ctrl + S saves it as any edit.
void Game::followCourseGeneration(const GameEvents& events) {
    if (any(events, GameEventKind::CourseRequested)) {
        const std::uint64_t seed =
            static_cast<std::uint64_t>(std::time(nullptr)) * 1000u + controls->ticks() % 1000u;
        // A second K while one is being proven is ignored.
        courseJob->start(seed, coursegen::CourseGenerator::defaultPieces);
    }
    std::optional<CourseGenerationJob::Outcome> outcome = courseJob->take();
    if (!outcome) return;
    if (!outcome->proven) {
        console->say("No course of seed " + std::to_string(outcome->seed) + " could be won: the course stays.");
        controls->editorTools().note("No course of seed " + std::to_string(outcome->seed) + " could be won",
                                     controls->ticks());
        return;
    }
    controls->replaceCourse(outcome->course);
    console->say("Generated course, seed " + std::to_string(outcome->seed) + ", autopilot " +
                 RaceRules::formatTime(outcome->raceTime));
    controls->editorTools().note("Generated course, seed " + std::to_string(outcome->seed), controls->ticks());
}

// The best run: recorded while racing (not while editing), kept on a new best, dropped with C.
void Game::followGhost(const GameEvents& events) {
    const bool racing = myCollision->rules.state == GameState::Playing && !controls->editor().editMode;
    for (const GameEvent& event : events) {
        switch (event.kind) {
            case GameEventKind::BestTimeReset: raceGhost->forget(); break;
            case GameEventKind::CourseChosen:
                // Each course of the set has its own best run, beside its track file.
                raceGhost = std::make_unique<ghost::Ghost>(*console, courseSet->ghostPath(), playerLock.get(),
                                                           fileWrites.get());
                raceGhost->load(ghost::courseDigest(drawnCourse));
                break;
            case GameEventKind::RaceStarted:
                raceGhost->startRace(ghost::courseDigest(drawnCourse), drawnCourse.rings.size());
                break;
            // The ghost records only while its race runs (not on the start screen); the last
            // ring may be taken in the frame that ends the race, when the race no longer runs.
            case GameEventKind::RingTaken:
                raceGhost->ringCollected(event.ring, static_cast<std::uint32_t>(event.raceTime));
                break;
            case GameEventKind::RaceFinished:
                // The win-screen key ends no race by the rules: only a real finish counts.
                raceGhost->finishRace(static_cast<std::uint32_t>(event.raceTime), murble->modelMatrix, event.newBest);
                break;
            default: break;
        }
    }
    // The step that starts a race leaves the marble at the start: the run begins with the next.
    // Paused, the clock and the marble stand still: nothing new to record.
    if (racing && !racePaused && !any(events, GameEventKind::RaceStarted)) {
        raceGhost->recordFrame(static_cast<std::uint32_t>(myCollision->rules.raceMilliseconds()), murble->modelMatrix);
    }
}

void Game::followReplay(const GameEvents& events, double dt) {
    const bool racing = myCollision->rules.state == GameState::Playing && !controls->editor().editMode;
    replayRecorder->stepped(dt, *controls, events, racing, glm::vec3(murble->modelMatrix[3]));
    for (const GameEvent& event : events) {
        switch (event.kind) {
            case GameEventKind::BestTimeReset: bestReplay->forget(); break;
            case GameEventKind::CourseChosen:
                bestReplay = std::make_unique<replay::BestReplay>(replay::replayPathBeside(courseSet->ghostPath()),
                                                                  playerLock.get(), fileWrites.get(), *console);
                break;
            case GameEventKind::RaceFinished:
                // Written when the ghost is: a new best, recorded from its start.
                if (event.newBest && replayRecorder->finishedThisStep()) bestReplay->keep(replayRecorder->finishedRun());
                break;
            case GameEventKind::ReplayRequested: {
                replay::ReplayRun run;
                if (!bestReplay->load(ghost::courseDigest(drawnCourse), run)) {
                    console->say("No best run of this course to watch yet.");
                    break;
                }
                watchedFrom = {myCollision->rules.state,  myCollision->rules.collectedRings, myCollision->rules.hasResult,
                               myCollision->rules.resultTime, myCollision->rules.resultBestBefore, myCollision->rules.bestTime};
                watching = std::make_unique<replay::ReplayViewer>(std::move(run), *controls);
                controls->setActionSource(&watching->actions());
                // The run's first step starts its race with Enter, which R just pressed may
                // hold back for a moment (one key every 100 ms): the race starts here.
                controls->startRace(true);
                watchKeys = controls->takenActions();  // R, held still, stops nothing
                break;
            }
            default: break;
        }
    }
}

bool Game::followWatching(double dt) {
    if (!watching) return false;
    // The player's keys steer the watching, the run's steer the race.
    ActionState keys;
    controls->playerActions()->poll(keys);
    const auto pressed = [&](Action action) {
        return keys.hasBegun(action) || (keys.isHeld(action) && !watchKeys.isHeld(action));
    };
    if (pressed(Action::TogglePause)) watching->togglePause();
    if (pressed(Action::PreviousCourse)) watching->slower();
    if (pressed(Action::NextCourse)) watching->faster();
    const bool stop = pressed(Action::WatchReplay);
    watchKeys = keys;
    bool stepped = false;
    if (!stop) {
        watching->frame(dt, [&](double stepDt) {
            const GameEvents& events = simulation->step(stepDt);
            followSound(events, stepDt);
            stepped = true;
        });
    }
    if (!stepped) {
        gameAudio->rolling(0.0f, false);
        gameAudio->update(static_cast<float>(dt));
    }
    followView(stepped ? dt * watching->speed() : 0.0);
    if (stop || watching->done()) stopWatching();
    return true;
}

void Game::stopWatching() {
    controls->setActionSource(nullptr);
    watching.reset();
    // Back to the screen R was pressed on, as it was.
    myCollision->rules.state = watchedFrom.state;
    myCollision->rules.collectedRings = watchedFrom.collectedRings;
    myCollision->rules.hasResult = watchedFrom.hasResult;
    myCollision->rules.resultTime = watchedFrom.resultTime;
    myCollision->rules.resultBestBefore = watchedFrom.resultBestBefore;
    myCollision->rules.bestTime = watchedFrom.bestTime;
}

std::string Game::watchingLabel() const { return watching ? watching->label() : std::string(); }

// The author's ghost: the autopilot's run of the course, recorded on a worker when the
// course is first shown or chosen, or raced after an edit; handed to the ghost when done.
void Game::followAuthorGhost(const GameEvents& events) {
    // The author's run is of one course: a new course (chosen or generated) needs its own.
    const bool mayHaveChanged = authorJob->requested() == 0 || any(events, GameEventKind::CourseReplaced) ||
                                any(events, GameEventKind::RaceStarted);
    if (mayHaveChanged && !controls->editor().editMode) {
        authorJob->start(controls->course(), ghost::courseDigest(drawnCourse));
    }
    if (std::optional<ghost::GhostRun> run = authorJob->take()) raceGhost->setAuthorRun(std::move(*run));
}

void Game::followPause(const GameEvents& events) {
    for (const GameEvent& event : events) {
        if (event.kind == GameEventKind::Paused) racePaused = true;
        if (event.kind == GameEventKind::Resumed) racePaused = false;
    }
}

void Game::followSound(const GameEvents& events, double dt) {
    const MarbleContacts::Sample contact = marbleContacts->take();
    const bool racing = myCollision->rules.state == GameState::Playing && !controls->editor().editMode;
    for (const GameEvent& event : events) {
        switch (event.kind) {
            case GameEventKind::MuteToggled: gameAudio->toggleMute(); break;
            case GameEventKind::RaceStarted: gameAudio->raceStarted(); break;
            // Pitch climbs with progress: the how-many-th ring this is.
            case GameEventKind::RingTaken:
                gameAudio->ringCollected(event.ordinal, static_cast<int>(drawnCourse.rings.size()));
                break;
            case GameEventKind::MarbleFell: gameAudio->fell(); break;
            case GameEventKind::Paused: gameAudio->paused(true); break;
            case GameEventKind::Resumed: gameAudio->paused(false); break;
            default: break;
        }
    }
    if (racing && !racePaused) {
        gameAudio->contact(contact.impulse);
        gameAudio->rolling(contact.speed, contact.touching);
    } else {
        gameAudio->rolling(0.0f, false);
    }
    gameAudio->screenShown(screenOf(myCollision->rules.state));
    gameAudio->update(static_cast<float>(dt));
}

}  // namespace pelk
