#include "game/Controls.h"

#include "game/BestTimes.h"
#include "game/RaceRules.h"
#include "physics/PhysicsWorld.h"
#include "platform/Clock.h"
#include "platform/DataPaths.h"
#include "platform/Display.h"
#include "platform/RegularFile.h"
#include "scene/Texture.h"
#include "track/PieceKinds.h"
#include "track/Ring.h"
#include "track/Track.h"
#include "track/TrackFile.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <iostream>
#include <utility>

namespace pelk {

Controls::Controls(GLFWwindow* glfwWindow, const ControlsWorld& world)
    : window(glfwWindow),
      trackList(world.trackList),
      ringList(world.ringList),
      normalmapProgram(world.normalmapProgram),
      defaultProgram(world.defaultProgram),
      physicsWorld(world.physicsWorld),
      projection(glm::perspective(glm::radians(45.0f), windowAspect(), 0.1f, 100.0f)),
      myCollision(world.referee),
      trackPath(world.trackPath),
      worldInput(world.keyboardAndMouse ? world.keyboardAndMouse : &noDevices),
      worldGamepad(world.gamepad ? world.gamepad : &noDevices),
      keyboardMouse(worldInput),
      gamepad(worldGamepad),
      keyboardMouseOrGamepad(&keyboardMouse, &gamepad),
      actionSource(&keyboardMouseOrGamepad) {
    // Piece i must own body i: both lists start from nothing together.
    trackList->clear();
    physicsWorld->removeAllTrackBodies();
    ringList->clear();
    saveGuard.setLock(world.saveLock);
    if (!trackPath.empty()) loadTrack(trackPath);
    myCollision->bestTime = bestTime;
}

Controls::~Controls() {
    trackList = nullptr;
    ringList = nullptr;
    normalmapProgram = nullptr;
    defaultProgram = nullptr;
    physicsWorld = nullptr;
    myCollision = nullptr;
    actionSource = nullptr;
}

void Controls::setInput(Input* replacement) {
    keyboardMouse.setInput(replacement ? replacement : worldInput);
    actionSource = &keyboardMouseOrGamepad;
}

void Controls::setGamepad(GamepadInput* replacement) { gamepad.setInput(replacement ? replacement : worldGamepad); }

void Controls::setActionSource(ActionSource* source) { actionSource = source ? source : &keyboardMouseOrGamepad; }

bool Controls::oneShot(Action action, bool keyReady, std::uint32_t now) {
    if (!held(action) || !keyReady) return false;
    const std::size_t i = static_cast<std::size_t>(action);
    if (pressActed.test(i)) {
        // Selecting may run on through the list while held, after the delay of a key repeat.
        const bool repeats = action == Action::SelectNextPiece || action == Action::SelectNextRing;
        if (!repeats || platform::ticksBetween(pressStart[i], now) < 400) return false;
    }
    pressActed.set(i);
    lastKeyTime = static_cast<double>(now);
    return true;
}

void Controls::update() {
    // A won race is stored every update until the next race leaves the win screen.
    if (myCollision->state == GameState::Won) {
        bestTime = myCollision->bestTime;
        if (!trackPath.empty()) saveTrack(trackPath);
    }

    const double now = platform::seconds();
    if (!hasPreviousTime) {
        previousTime = now;
        hasPreviousTime = true;
    }
    const float deltaTime = static_cast<float>(now - previousTime);

    actionSource->poll(actions);
    horizontalAngle += mouseSpeed * static_cast<float>(actions.lookX);
    verticalAngle += mouseSpeed / 1.5 * static_cast<float>(actions.lookY);

    const float cosVertical = static_cast<float>(std::cos(static_cast<double>(verticalAngle)));
    const glm::vec3 direction(cosVertical * static_cast<float>(std::sin(static_cast<double>(horizontalAngle))),
                              static_cast<float>(std::sin(static_cast<double>(verticalAngle))),
                              cosVertical * static_cast<float>(std::cos(static_cast<double>(horizontalAngle))));
    const glm::vec3 right(static_cast<float>(std::sin(horizontalAngle - 1.57)), 0.0f,
                          static_cast<float>(std::cos(horizontalAngle - 1.57)));
    const glm::vec3 up = glm::cross(right, direction);

    // A one-shot action acts once per press, and at most one every 100 ms across all of
    // them; all pressed in one update act together.
    const std::uint32_t ticks = platform::tickCount();
    for (std::size_t i = 0; i < actionCount; ++i) {
        const bool down = actions.held.test(i);
        if (down && !wasHeld.test(i)) pressStart[i] = ticks;
        if (!down) pressActed.reset(i);
    }
    wasHeld = actions.held;
    const bool keyReady = platform::ticksBetween(platform::toTicks(lastKeyTime), ticks) / 1000.0 > 0.1;

    if (oneShot(Action::StartRace, keyReady, ticks)) {
        settleSelection();
        if (editMode) pending.push_back({GameEventKind::EditorLeft});
        editMode = false;
        selectedRing = 0;
        selectedPiece = 0;
        startRace(true);
    }
    if (oneShot(Action::ShowWinScreen, keyReady, ticks)) myCollision->state = GameState::Won;
    if (oneShot(Action::ToggleStats, keyReady, ticks)) showStats = !showStats;
    if (oneShot(Action::ToggleWireframe, keyReady, ticks)) wireframe = !wireframe;
    if (oneShot(Action::ToggleNearestMagnification, keyReady, ticks)) {
        nearestMagnification = !nearestMagnification;
        setMagnificationOfAllTextures(nearestMagnification);
    }
    if (oneShot(Action::ToggleNearestMinification, keyReady, ticks)) {
        nearestMinification = !nearestMinification;
        setMinificationOfAllTextures(nearestMinification);
    }
    if (oneShot(Action::ToggleParticleBlending, keyReady, ticks)) particleBlending = !particleBlending;
    if (oneShot(Action::ToggleFrustumCulling, keyReady, ticks)) frustumCulling = !frustumCulling;
    if (oneShot(Action::ToggleEditor, keyReady, ticks)) {
        settleSelection();
        editMode = !editMode;
        pending.push_back({editMode ? GameEventKind::EditorEntered : GameEventKind::EditorLeft});
        if (!editMode) startRace(false);
    }
    if (oneShot(Action::ResetBestTime, keyReady, ticks)) {
        myCollision->bestTime = resetBestTime;
        bestTime = resetBestTime;
        pending.push_back({GameEventKind::BestTimeReset});
    }
    if (oneShot(Action::ToggleGhost, keyReady, ticks)) showGhost = !showGhost;
    if (oneShot(Action::ToggleMute, keyReady, ticks)) {
        soundMuted = !soundMuted;
        pending.push_back({GameEventKind::MuteToggled});
    }
    if (held(Action::QuickRestart)) startRace(false);
    if (held(Action::SteerForward)) applySteering(0.0f);
    if (held(Action::SteerBack)) applySteering(3.1415f);
    if (held(Action::SteerLeft)) applySteering(1.57f);
    if (held(Action::SteerRight)) applySteering(-1.57f);

    if (editMode) {
        editorStep(deltaTime, keyReady, direction, right, up);
    } else {
        // The chase camera keeps a fixed world-space offset: the marble's spin never turns it.
        const glm::mat4 marble = physicsWorld->getMarbleModelMatrix();
        const glm::vec3 target(marble[3]);
        position = glm::vec3(target.x + 6.0f * static_cast<float>(std::sin(static_cast<double>(horizontalAngle))),
                             target.y + 6.0f,
                             target.z + 6.0f * static_cast<float>(std::cos(static_cast<double>(horizontalAngle))));
        view = glm::lookAt(position, target, glm::vec3(0.0f, 1.0f, 0.0f));
        eye = position;
        center = target;
    }

    previousTime = now;
}

void Controls::applySteering(float angle) {
    btRigidBody* body = physicsWorld->marbleBody;
    if (!body) return;
    // Turn the current velocity about +Y; its vertical part stays.
    const btVector3 turned = body->getLinearVelocity().rotate(btVector3(0, 1, 0), angle);
    const btScalar length = turned.length();
    // A marble at rest has no direction to steer along.
    if (!(length > 0) || !std::isfinite(length)) return;
    const btVector3 force = turned / length * btScalar(0.05);
    if (!std::isfinite(force.x()) || !std::isfinite(force.y()) || !std::isfinite(force.z())) return;
    btTransform pose;
    body->getMotionState()->getWorldTransform(pose);
    // A sleeping body ignores forces, and applyForce does not wake it.
    body->activate();
    // The world position as the lever arm: the resulting torque is part of how the marble handles.
    body->applyForce(force, pose.getOrigin());
}

void Controls::startRace(bool copyBest) {
    physicsWorld->resetMarble();
    if (copyBest) myCollision->bestTime = bestTime;
    myCollision->beginRace();
}

void Controls::takeEvents(GameEvents& into) {
    into.insert(into.end(), pending.begin(), pending.end());
    pending.clear();
}

void Controls::loadTrack(std::string path) {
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
        return;
    }
    loadCourse(Course::fromTrack(data));
    std::cout << bestTime << "\n";
    if (bestTime == 0.0) bestTime = noBestTime;
}

void Controls::loadCourse(const Course& course) {
    // Piece i owns body i: each piece adds its body as it is built, in course order.
    for (const CoursePiece& piece : course.pieces) {
        trackList->push_back(new scene::Track(piece.placement, normalmapProgram, physicsWorld, pieceBasePath(piece.kind)));
    }
    for (const glm::mat4& ring : course.rings) ringList->push_back(new scene::Ring(ring, defaultProgram));
    bestTime = course.bestTime;
}

Course Controls::course() const {
    Course now;
    now.pieces.reserve(trackList->size());
    for (const scene::SceneObject* object : *trackList) {
        // Only pieces can be written back under a keyword the loader knows.
        const auto* piece = dynamic_cast<const scene::Track*>(object);
        if (!piece) continue;
        if (const auto kind = pieceKindFromKeyword(piece->getName())) now.pieces.push_back({*kind, restPose(object)});
    }
    now.rings.reserve(ringList->size());
    for (const scene::Ring* ring : *ringList) now.rings.push_back(restPose(ring));
    now.bestTime = bestTime;
    return now;
}

void Controls::replaceCourse(const Course& course) {
    settleSelection();
    for (scene::SceneObject* piece : *trackList) delete piece;
    trackList->clear();
    for (scene::Ring* ring : *ringList) delete ring;
    ringList->clear();
    // Piece i owns body i: both start from nothing together.
    physicsWorld->removeAllTrackBodies();
    selectedPiece = 0;
    selectedRing = 0;
    myCollision->collectedRings.clear();
    loadCourse(course);
    myCollision->bestTime = bestTime;
    pending.push_back({GameEventKind::CourseReplaced});
}

glm::mat4 Controls::restPose(const scene::SceneObject* object) const {
    glm::mat4 pose = object->modelMatrix;
    // The bob only marks the selection on screen: the file holds where the object rests.
    if (bobDown && object == bobbed) pose[3].y += 0.03f;
    return pose;
}

void Controls::settleSelection() {
    if (bobDown && bobbed) {
        bobbed->modelMatrix[3].y += 0.03f;
        if (bobbedBody >= 0) physicsWorld->setTrackTransform(bobbedBody, bobbed->modelMatrix);
    }
    bobDown = false;
    bobbed = nullptr;
    bobbedBody = -1;
}

void Controls::saveTrack(std::string path) {
    std::string content = course().text();
    // The win screen and a held Left Ctrl + S save every update: the bytes this controller
    // already wrote to the same, untouched file would only cost two disk flushes again.
    const FileStamp stamp = FileStamp::of(path);
    if (path == lastSavedPath && content == lastSavedContent && stamp.exists && stamp == lastSavedStamp) return;
    // A failure is said once and tried again now and then, not every update while Won.
    const std::uint32_t now = platform::tickCount();
    if (!saveGuard.maySave(path, editMode && held(Action::SaveTrack), now)) return;
    std::string why;
    const bool written = writeFileAtomically(path, content, why);
    saveGuard.saved(path, written, why, now);
    if (written) {
        lastSavedPath = path;
        lastSavedContent = std::move(content);
        lastSavedStamp = FileStamp::of(path);
    }
}

}  // namespace pelk
