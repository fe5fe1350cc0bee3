#include "game/Controls.h"

#include "app/Globals.h"
#include "effects/MyCollision.h"
#include "physics/PhysicsWorld.h"
#include "platform/Clock.h"
#include "scene/Texture.h"
#include "track/Ring.h"
#include "track/Track.h"
#include "track/TrackFile.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <iostream>

namespace pelk {

namespace {

const char* const trackPath = "PELK_Zorvel/Tracks/1.track";
const char* const piecePath = "PELK_Zorvel/Objects/V2/";

// lastKeyTime keeps a tick count as a double; read it back without an out-of-range cast.
std::uint32_t toTicks(double ticks) {
    if (!(ticks >= 0.0 && ticks < 4294967296.0)) return 0;
    return static_cast<std::uint32_t>(ticks);
}

void setFilterOfAllTextures(GLenum parameter, GLint value) {
    for (GLuint name : getTextureHandles()) {
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, parameter, value);
    }
}

bool isPieceKeyword(const std::string& word) {
    return word == "ramp" || word == "straight" || word == "left" || word == "right";
}

}  // namespace

Controls::Controls(GLFWwindow* window)
    : window(window),
      trackList(&pelk::trackList),
      ringList(&pelk::ringList),
      normalmapProgram(pelk::normalmapProgram),
      defaultProgram(pelk::defaultProgram),
      physicsWorld(pelk::physicsWorld),
      projection(glm::perspective(glm::radians(45.0f), 4.0f / 3.0f, 0.1f, 100.0f)),
      myCollision(pelk::myCollision),
      glfwInput(window),
      input(&glfwInput) {
    // Piece i must own body i: both lists start from nothing together.
    trackList->clear();
    physicsWorld->removeAllTrackBodies();
    ringList->clear();
    loadTrack(trackPath);
    myCollision->bestTime = bestTime;
}

Controls::~Controls() {
    trackList = nullptr;
    ringList = nullptr;
    normalmapProgram = nullptr;
    defaultProgram = nullptr;
    physicsWorld = nullptr;
    myCollision = nullptr;
    input = nullptr;
}

void Controls::setInput(Input* replacement) { input = replacement ? replacement : &glfwInput; }

bool Controls::oneShot(int key, bool keyReady, std::uint32_t now) {
    if (!input->isKeyPressed(key) || !keyReady) return false;
    lastKeyTime = static_cast<double>(now);
    return true;
}

void Controls::update() {
    // A won race is stored every update until the next race leaves the win screen.
    if (myCollision->state == GameState::Won) {
        bestTime = myCollision->bestTime;
        saveTrack(trackPath);
    }

    const double now = platform::seconds();
    if (!hasPreviousTime) {
        previousTime = now;
        hasPreviousTime = true;
    }
    const float deltaTime = static_cast<float>(now - previousTime);

    double cursorX = 0.0;
    double cursorY = 0.0;
    input->getCursorPos(cursorX, cursorY);
    const int centreX = windowWidth / 2;
    const int centreY = windowHeight / 2;
    input->setCursorPos(centreX, centreY);
    horizontalAngle += mouseSpeed * static_cast<float>(centreX - cursorX);
    verticalAngle += mouseSpeed / 1.5 * static_cast<float>(centreY - cursorY);

    const float cosVertical = static_cast<float>(std::cos(static_cast<double>(verticalAngle)));
    const glm::vec3 direction(cosVertical * static_cast<float>(std::sin(static_cast<double>(horizontalAngle))),
                              static_cast<float>(std::sin(static_cast<double>(verticalAngle))),
                              cosVertical * static_cast<float>(std::cos(static_cast<double>(horizontalAngle))));
    const glm::vec3 right(static_cast<float>(std::sin(horizontalAngle - 1.57)), 0.0f,
                          static_cast<float>(std::cos(horizontalAngle - 1.57)));
    const glm::vec3 up = glm::cross(right, direction);

    // One-shot keys repeat at most every 100 ms; all keys held in one update act together.
    const std::uint32_t ticks = platform::tickCount();
    const bool keyReady = platform::ticksBetween(toTicks(lastKeyTime), ticks) / 1000.0 > 0.1;

    if (oneShot(GLFW_KEY_ENTER, keyReady, ticks)) {
        editMode = false;
        selectedRing = 0;
        selectedPiece = 0;
        startRace(true);
    }
    if (oneShot(GLFW_KEY_B, keyReady, ticks)) myCollision->state = GameState::Won;
    if (oneShot(GLFW_KEY_F2, keyReady, ticks)) showStats = !showStats;
    if (oneShot(GLFW_KEY_F3, keyReady, ticks)) wireframe = !wireframe;
    if (oneShot(GLFW_KEY_F4, keyReady, ticks)) {
        nearestMagnification = !nearestMagnification;
        setFilterOfAllTextures(GL_TEXTURE_MAG_FILTER, nearestMagnification ? GL_NEAREST : GL_LINEAR);
    }
    if (oneShot(GLFW_KEY_F5, keyReady, ticks)) {
        nearestMinification = !nearestMinification;
        setFilterOfAllTextures(GL_TEXTURE_MIN_FILTER, nearestMinification ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    }
    if (oneShot(GLFW_KEY_F9, keyReady, ticks)) particleBlending = !particleBlending;
    if (oneShot(GLFW_KEY_F8, keyReady, ticks)) frustumCulling = !frustumCulling;
    if (oneShot(GLFW_KEY_E, keyReady, ticks)) {
        editMode = !editMode;
        if (!editMode) startRace(false);
    }
    if (oneShot(GLFW_KEY_C, keyReady, ticks)) {
        myCollision->bestTime = 255555.0;
        bestTime = 255555.0;
    }
    if (input->isKeyPressed(GLFW_KEY_N)) startRace(false);
    if (input->isKeyPressed(GLFW_KEY_W)) applySteering(0.0f);
    if (input->isKeyPressed(GLFW_KEY_S)) applySteering(3.1415f);
    if (input->isKeyPressed(GLFW_KEY_A)) applySteering(1.57f);
    if (input->isKeyPressed(GLFW_KEY_D)) applySteering(-1.57f);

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
    myCollision->state = GameState::Playing;
    myCollision->collectedRings.clear();
    myCollision->raceStartTime = static_cast<double>(platform::tickCount());
}

void Controls::loadTrack(std::string path) {
    TrackFileData data;
    if (!readTrackFile(path, data)) {
        std::cout << "Impossible to open the file !\n" << path << std::flush;
        return;
    }
    for (const TrackRecord& record : data.records) {
        if (record.keyword == "ring") {
            ringList->push_back(new scene::Ring(record.matrix, defaultProgram));
        } else if (isPieceKeyword(record.keyword)) {
            trackList->push_back(
                new scene::Track(record.matrix, normalmapProgram, physicsWorld, piecePath + record.keyword));
        }
    }
    bestTime = data.bestTime;
    std::cout << bestTime << "\n";
    if (bestTime == 0.0) bestTime = 10000000.0;
}

void Controls::saveTrack(std::string path) {
    std::vector<TrackElement> pieces;
    pieces.reserve(trackList->size());
    for (scene::SceneObject* object : *trackList) {
        // Only pieces can be written back under a keyword the loader knows.
        if (auto* piece = dynamic_cast<scene::Track*>(object)) pieces.push_back({piece->getName(), piece->modelMatrix});
    }
    std::vector<glm::mat4> rings;
    rings.reserve(ringList->size());
    for (scene::Ring* ring : *ringList) rings.push_back(ring->modelMatrix);
    // Silent on failure: the next save (every update while Won) tries again.
    writeFileAtomically(path, formatTrack(pieces, rings, bestTime));
}

}  // namespace pelk
