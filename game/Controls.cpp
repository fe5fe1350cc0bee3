#include "game/Controls.h"

#include "game/race/RaceRules.h"
#include "physics/PhysicsWorld.h"

#include <cmath>
#include <utility>

namespace pelk {

Controls::Controls(GLFWwindow* glfwWindow, const ControlsWorld& world)
    : worldInput(world.keyboardAndMouse ? world.keyboardAndMouse : &noDevices),
      worldGamepad(world.gamepad ? world.gamepad : &noDevices),
      keyboardMouse(worldInput, world.windowSize),
      gamepad(worldGamepad),
      editorGamepad(&gamepad, worldGamepad),
      keyboardMouseOrGamepad(&keyboardMouse, &editorGamepad),
      actionSource(&keyboardMouseOrGamepad),
      camera(world.windowSize),
      live(world.trackList, world.ringList, world.looks, world.physicsWorld, world.referee),
      editor(live, presses, camera, pending),
      raceFlow(world, live, presses, editor, pending),
      tools(presses, live, editor, raceFlow, camera),
      picker(world, presses, raceFlow, editor, pending),
      switches(presses, pending),
      steering(world.physicsWorld),
      pause(world.referee, pending),
      respawn(world.physicsWorld, live, world.referee, camera, pending),
      previewLooks(world.looks),
      window(glfwWindow),
      trackList(world.trackList),
      ringList(world.ringList),
      looks(world.looks),
      physicsWorld(world.physicsWorld),
      myCollision(world.referee),
      courses(world.courses),
      bestTime(raceFlow.bestTime),
      trackPath(raceFlow.trackPath),
      view(camera.view),
      projection(camera.projection),
      eye(camera.eye),
      center(camera.center),
      position(camera.position),
      horizontalAngle(camera.horizontalAngle),
      verticalAngle(camera.verticalAngle),
      fieldOfView(camera.fieldOfView),
      mouseSpeed(camera.mouseSpeed),
      editMode(editor.editMode),
      speed(editor.speed),
      selectedPiece(editor.selectedPiece),
      selectedRing(editor.selectedRing),
      selectRings(editor.selectRings),
      bobDown(editor.bobDown),
      showStats(switches.showStats),
      wireframe(switches.wireframe),
      nearestMagnification(switches.nearestMagnification),
      nearestMinification(switches.nearestMinification),
      particleBlending(switches.particleBlending),
      frustumCulling(switches.frustumCulling),
      showGhost(switches.showGhost),
      showAuthorGhost(switches.showAuthorGhost),
      soundMuted(switches.soundMuted),
      lastKeyTime(presses.lastKeyTime),
      showCourseList(picker.showList),
      showKeys(picker.showKeys) {}

void Controls::setInput(Input* replacement) {
    keyboardMouse.setInput(replacement ? replacement : worldInput);
    actionSource = &keyboardMouseOrGamepad;
}

void Controls::setGamepad(GamepadInput* replacement) {
    gamepad.setInput(replacement ? replacement : worldGamepad);
    editorGamepad.setInput(replacement ? replacement : worldGamepad);
}

void Controls::setActionSource(ActionSource* source) { actionSource = source ? source : &keyboardMouseOrGamepad; }

void Controls::update(double dt) {
    const double elapsed = std::isfinite(dt) && dt > 0.0 ? dt : 0.0;
    clockCarry += elapsed * 1000.0;
    const double whole = std::floor(clockCarry);
    clockCarry -= whole;
    clockTicks += static_cast<std::uint32_t>(std::fmod(whole, 4294967296.0));
    presses.setClock(clockTicks);
    const float deltaTime = updatedBefore ? static_cast<float>(elapsed) : 0.0f;
    updatedBefore = true;

    raceFlow.retryOwedSave();

    editorGamepad.setEditing(editMode);
    gamepad.elapse(deltaTime);
    actionSource->poll(presses.actions);
    // In the editor G chooses the kind J adds: the ghost it would show is not drawn there.
    if (editMode) presses.actions.clear(Action::ToggleGhost);
    camera.turn(presses.actions);
    taken = presses.actions;
    takenAngles = glm::vec2(camera.horizontalAngle, camera.verticalAngle);
    const ChaseCamera::Axes axes = camera.axes();

    // The keys act in this order: Left Right L H, Enter B, F2 F3 F4 F5 F9 F8, E, C, G M, P V Backspace, then the held ones.
    const std::uint32_t ticks = clockTicks;
    presses.begin();
    picker.chooseKeys(ticks, pause.paused());
    // A paused race left for another course's start screen goes on no more.
    if (pause.paused() && myCollision->state != GameState::Playing) pause.toggle(editMode);
    raceFlow.startKeys(ticks);
    switches.drawingKeys(ticks);
    if (editor.toggleKey(ticks)) raceFlow.startRace(false);
    raceFlow.resetKey(ticks);
    switches.ghostAndSoundKeys(ticks);
    if (presses.oneShot(Action::TogglePause, ticks)) pause.toggle(editMode);
    if (presses.oneShot(Action::ToggleFollowCamera, ticks)) followCamera.on = !followCamera.on;
    // R on a screen between races; in the editor R turns the selection.
    if (!editMode && myCollision->state != GameState::Playing && presses.oneShot(Action::WatchReplay, ticks)) {
        pending.push_back({GameEventKind::ReplayRequested});
    }
    if (presses.oneShot(Action::Respawn, ticks)) {
        respawn.putBack(myCollision->state == GameState::Playing && !editMode && !pause.paused());
    }
    if (autoPutBack.due(respawn.fallNoticeShown(), !pause.paused(), deltaTime)) {
        respawn.putBack(myCollision->state == GameState::Playing && !editMode && !pause.paused());
    }
    raceFlow.restartKey();
    // A paused marble takes no push: it would all land on the first step after.
    if (!pause.paused()) steering.steer(presses);

    if (editMode) {
        raceFlow.saveKey();
        tools.beforeStep(ticks);
        editor.step(deltaTime, axes);
        tools.afterStep(ticks);
    } else {
        if (physicsWorld->marbleBody && !pause.paused()) {
            const btVector3& velocity = physicsWorld->marbleBody->getLinearVelocity();
            followCamera.ease(camera, glm::vec3(velocity.x(), velocity.y(), velocity.z()), deltaTime);
        }
        if (followCamera.on) {
            followCamera.place(camera, physicsWorld->getMarbleModelMatrix(), *physicsWorld);
        } else {
            camera.follow(physicsWorld->getMarbleModelMatrix());
            followCamera.keepInView(camera, *physicsWorld);
        }
    }
}

void Controls::follow(const GameEvents& happened) {
    raceFlow.follow(happened);
    picker.follow(happened);
}

void Controls::steerAgain() {
    if (pause.paused()) return;
    actionSource->steerBetweenFrames(presses.actions);
    steering.steer(presses);
}

void Controls::startRace(bool copyBest) { raceFlow.startRace(copyBest); }

bool Controls::chooseCourse(std::size_t index) { return picker.choose(index); }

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
