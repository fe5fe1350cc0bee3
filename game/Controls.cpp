/*
 * Turns a frame's input into changes to the race, the editor, the steering and the camera. update
 * polls the devices once, then lets the helpers act on the shared actionPresses in a fixed order.
 * Events raised on the way gather in pending until takeEvents hands them over, and follow passes
 * events back to the race flow and the course picker. steerAgain repeats the steering alone.
 */
#include "game/Controls.h"

#include "game/race/RaceRules.h"
#include "physics/PhysicsWorld.h"

#include <cmath>
#include <utility>

namespace pelk {

// Members are built in the order of their declaration, whatever the order here, so one that is
// read while another is built must be declared before it. world.drawn is dereferenced and must not
// be null.
Controls::Controls(const ControlsWorld& world)
    : actions(world.keyboardAndMouse, world.gamepad, world.windowSize),
      physicsWorld(world.physicsWorld),
      referee(world.referee),
      chase(world.windowSize),
      live(*world.drawn, world.looks, world.physicsWorld, world.referee),
      trackEditor(live, actionPresses, chase, pending),
      raceFlow(world, live, actionPresses, trackEditor, pending),
      tools(actionPresses, live, trackEditor, raceFlow, chase),
      coursePicker(world, actionPresses, raceFlow, trackEditor, pending),
      debugSwitches(actionPresses, pending),
      steering(world.physicsWorld),
      pause(world.referee, pending),
      respawn(world.physicsWorld, live, world.referee, chase, pending),
      previewLooks(world.looks) {}

void Controls::update(double dt) {
    // Negative, infinite and NaN times count as no time passed, so they cannot spoil the clock.
    const double elapsed = std::isfinite(dt) && dt > 0.0 ? dt : 0.0;
    clockCarry += elapsed * 1000.0;
    const double whole = std::floor(clockCarry);
    // The fraction of a millisecond is carried over so that the clock does not drift. Two frames
    // of 16.6 ms give 16 ticks with 0.6 left, then 17 with 0.2 left.
    clockCarry -= whole;
    // Converting a double beyond 32 bits would be undefined, so the value is first reduced modulo
    // 2^32. The addition itself may wrap around, after about 49.7 days.
    clockTicks += static_cast<std::uint32_t>(std::fmod(whole, 4294967296.0));
    actionPresses.setClock(clockTicks);
    // The first update moves nothing, though the clock above already counts its time.
    const float deltaTime = updatedBefore ? static_cast<float>(elapsed) : 0.0f;
    updatedBefore = true;

    raceFlow.retryOwedSave();

    actions.poll(trackEditor.editMode, deltaTime, actionPresses.actions);
    // In the editor G chooses the kind J adds: the ghost it would show is not drawn there.
    if (trackEditor.editMode) actionPresses.actions.clear(Action::ToggleGhost);
    chase.turn(actionPresses.actions);
    // Copied once the view has turned and the editor's ghost key is dropped, but before the
    // one-shot keys below act.
    taken = actionPresses.actions;
    takenAngles = glm::vec2(chase.horizontalAngle, chase.verticalAngle);
    const ChaseCamera::Axes axes = chase.axes();

    // The keys act in this order: Left Right L H, Enter B, F2 F3 F4 F5 F9 F8, E, C, G M, P V Backspace, then the held ones.
    const std::uint32_t ticks = clockTicks;
    actionPresses.begin();
    coursePicker.chooseKeys(ticks, pause.paused());
    // A paused race left for another course's start screen goes on no more.
    if (pause.paused() && referee->state != GameState::Playing) pause.toggle(trackEditor.editMode);
    raceFlow.startKeys(ticks);
    debugSwitches.drawingKeys(ticks);
    if (trackEditor.toggleKey(ticks)) raceFlow.startRace(false);
    raceFlow.resetKey(ticks);
    debugSwitches.ghostAndSoundKeys(ticks);
    if (actionPresses.oneShot(Action::TogglePause, ticks)) pause.toggle(trackEditor.editMode);
    if (actionPresses.oneShot(Action::ToggleFollowCamera, ticks)) followCamera.on = !followCamera.on;
    // R on a screen between races; in the editor R turns the selection.
    const bool betweenRaces = !trackEditor.editMode && referee->state != GameState::Playing;
    // Being between races is tested first, so the press is not asked for here while R belongs to
    // the editor.
    if (betweenRaces && actionPresses.oneShot(Action::WatchReplay, ticks)) {
        pending.push_back({GameEventKind::ReplayRequested});
    }
    if (actionPresses.oneShot(Action::Respawn, ticks)) {
        // The key is asked for in any state; the argument tells putBack whether a marble is really
        // racing: playing, not editing and not paused.
        respawn.putBack(referee->state == GameState::Playing && !trackEditor.editMode && !pause.paused());
    }
    if (autoPutBack.due(respawn.fallNoticeShown(), !pause.paused(), deltaTime)) {
        respawn.putBack(referee->state == GameState::Playing && !trackEditor.editMode && !pause.paused());
    }
    raceFlow.restartKey();
    // A paused marble takes no push: it would all land on the first step after.
    if (!pause.paused()) steering.steer(actionPresses);

    if (trackEditor.editMode) {
        raceFlow.saveKey();
        tools.beforeStep(ticks);
        // The editor moves along the axes read right after the view turned, with the tools' two
        // halves wrapped around its step.
        trackEditor.step(deltaTime, axes);
        tools.afterStep(ticks);
    } else {
        // The velocity needs an existing marble body. During a pause the easing stops, so the view
        // stays where the player turned it.
        if (physicsWorld->marbleBody && !pause.paused()) {
            const btVector3& velocity = physicsWorld->marbleBody->getLinearVelocity();
            followCamera.ease(chase, glm::vec3(velocity.x(), velocity.y(), velocity.z()), deltaTime);
        }
        if (followCamera.on) {
            followCamera.place(chase, physicsWorld->getMarbleModelMatrix(), *physicsWorld);
        } else {
            chase.follow(physicsWorld->getMarbleModelMatrix());
            // Comes after follow, as it corrects the camera position that follow has just set.
            followCamera.keepInView(chase, *physicsWorld);
        }
    }
}

void Controls::follow(const GameEvents& happened) {
    raceFlow.follow(happened);
    coursePicker.follow(happened);
}

// For steering between two updates: it reads fresh steering input but leaves the clock, the
// one-shot keys and the camera alone. Paused, it returns before reading anything.
void Controls::steerAgain() {
    if (pause.paused()) return;
    actions.steerBetweenFrames(actionPresses.actions);
    steering.steer(actionPresses);
}

void Controls::startRace(bool copyBest) { raceFlow.startRace(copyBest); }

bool Controls::chooseCourse(std::size_t index) { return coursePicker.choose(index); }

// Appends behind whatever the caller already holds, then empties the list so that an event is
// handed over once.
void Controls::takeEvents(GameEvents& into) {
    into.insert(into.end(), pending.begin(), pending.end());
    pending.clear();
}

void Controls::loadTrack(std::string path) { raceFlow.loadTrack(std::move(path)); }

void Controls::loadCourse(const Course& course) { raceFlow.loadCourse(course); }

Course Controls::course() const { return raceFlow.course(); }

void Controls::replaceCourse(const Course& course) { raceFlow.replaceCourse(course); }

bool Controls::saveTrack(std::string path) { return raceFlow.saveTrack(std::move(path)); }

}  // namespace pelk
