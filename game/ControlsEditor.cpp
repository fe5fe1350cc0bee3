// The track editor: free flight, placing, selecting and shaping pieces and rings.
#include "game/Controls.h"

#include "physics/PhysicsWorld.h"
#include "platform/Clock.h"
#include "track/Ring.h"
#include "track/Track.h"

#include <GLFW/glfw3.h>

#include <glm/gtc/matrix_transform.hpp>

#include <iostream>

namespace pelk {

namespace {
const char* const trackPath = "PELK_Zorvel/Tracks/1.track";
const char* const piecePath = "PELK_Zorvel/Objects/V2/";
}  // namespace

void Controls::editorStep(float deltaTime, bool keyReady, const glm::vec3& direction, const glm::vec3& right,
                          const glm::vec3& up) {
    const auto held = [this](int key) { return input->isKeyPressed(key); };
    const std::uint32_t ticks = platform::tickCount();

    if (held(GLFW_KEY_UP) || held(GLFW_KEY_W)) position += direction * deltaTime * speed;
    if (held(GLFW_KEY_DOWN) || held(GLFW_KEY_S)) position -= direction * deltaTime * speed;
    if (held(GLFW_KEY_RIGHT) || held(GLFW_KEY_D)) position += right * deltaTime * speed;
    if (held(GLFW_KEY_LEFT) || held(GLFW_KEY_A)) position -= right * deltaTime * speed;
    if (held(GLFW_KEY_SPACE)) position.y += speed * deltaTime;
    if (held(GLFW_KEY_LEFT_SHIFT)) position.y -= speed * deltaTime;

    if (held(GLFW_KEY_S) && held(GLFW_KEY_LEFT_CONTROL)) saveTrack(trackPath);

    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), position);

    // New objects go to the end of their list; a new piece adds its body in its
    // constructor, so piece and body indices stay equal.
    if (oneShot(GLFW_KEY_0, keyReady, ticks)) ringList->push_back(new scene::Ring(placement, defaultProgram));
    static const struct {
        int key;
        const char* name;
    } pieceKeys[] = {{GLFW_KEY_1, "ramp"}, {GLFW_KEY_2, "straight"}, {GLFW_KEY_3, "left"}, {GLFW_KEY_4, "right"}};
    for (const auto& pieceKey : pieceKeys) {
        if (oneShot(pieceKey.key, keyReady, ticks)) {
            trackList->push_back(
                new scene::Track(placement, normalmapProgram, physicsWorld, std::string(piecePath) + pieceKey.name));
        }
    }

    if (oneShot(GLFW_KEY_U, keyReady, ticks)) {
        selectRings = false;
        selectedPiece = selectedPiece == trackList->size() - 1 ? 0 : selectedPiece + 1;
    }
    if (oneShot(GLFW_KEY_I, keyReady, ticks)) {
        selectRings = true;
        selectedRing = selectedRing == ringList->size() - 1 ? 0 : selectedRing + 1;
    }

    const bool haveSelection = selectRings ? !ringList->empty() : !trackList->empty();
    if (haveSelection) {
        if (selectedPiece >= trackList->size()) selectedPiece = 0;
        if (selectedRing >= ringList->size()) selectedRing = 0;
        scene::SceneObject* selected =
            selectRings ? static_cast<scene::SceneObject*>((*ringList)[selectedRing]) : (*trackList)[selectedPiece];
        glm::mat4 m = selected->modelMatrix;

        float step = deltaTime;
        if (held(GLFW_KEY_KP_0)) step = deltaTime * 10.0f;

        if (held(GLFW_KEY_T)) {
            // World axes: only the translation column changes.
            if (held(GLFW_KEY_KP_4)) m[3].x += step;
            if (held(GLFW_KEY_KP_6)) m[3].x -= step;
            if (held(GLFW_KEY_KP_8)) m[3].z += step;
            if (held(GLFW_KEY_KP_5)) m[3].z -= step;
            if (held(GLFW_KEY_KP_9)) m[3].y += step;
            if (held(GLFW_KEY_KP_7)) m[3].y -= step;
        }
        if (held(GLFW_KEY_R)) {
            // The object's own axes: 4 degrees per second per key.
            const glm::vec3 yAxis(0.0f, 1.0f, 0.0f), xAxis(1.0f, 0.0f, 0.0f), zAxis(0.0f, 0.0f, 1.0f);
            if (held(GLFW_KEY_KP_4)) m = glm::rotate(m, glm::radians(4.0f * step), yAxis);
            if (held(GLFW_KEY_KP_6)) m = glm::rotate(m, glm::radians(-4.0f * step), yAxis);
            if (held(GLFW_KEY_KP_8)) m = glm::rotate(m, glm::radians(4.0f * step), xAxis);
            if (held(GLFW_KEY_KP_5)) m = glm::rotate(m, glm::radians(-4.0f * step), xAxis);
            if (held(GLFW_KEY_KP_9)) m = glm::rotate(m, glm::radians(4.0f * step), zAxis);
            if (held(GLFW_KEY_KP_7)) m = glm::rotate(m, glm::radians(-4.0f * step), zAxis);
        }
        if (held(GLFW_KEY_Z)) {
            const float grow = 1.0f + step / 10.0f;
            const float shrink = 1.0f - step / 10.0f;
            if (held(GLFW_KEY_KP_4)) m = glm::scale(m, glm::vec3(grow, 1.0f, 1.0f));
            if (held(GLFW_KEY_KP_6)) m = glm::scale(m, glm::vec3(shrink, 1.0f, 1.0f));
            if (held(GLFW_KEY_KP_8)) m = glm::scale(m, glm::vec3(1.0f, 1.0f, grow));
            if (held(GLFW_KEY_KP_5)) m = glm::scale(m, glm::vec3(1.0f, 1.0f, shrink));
            if (held(GLFW_KEY_KP_9)) m = glm::scale(m, glm::vec3(1.0f, grow, 1.0f));
            if (held(GLFW_KEY_KP_7)) m = glm::scale(m, glm::vec3(1.0f, shrink, 1.0f));
            if (held(GLFW_KEY_KP_1)) m = glm::scale(m, glm::vec3(shrink));
            if (held(GLFW_KEY_KP_2)) m = glm::scale(m, glm::vec3(grow));
        }

        // Bobbing 0.03 down and back up on alternate updates marks the selection on screen.
        if (bobDown) {
            m[3].y += 0.03f;
            bobDown = false;
        } else {
            m[3].y -= 0.03f;
            bobDown = true;
        }

        selected->modelMatrix = m;
        if (!selectRings) physicsWorld->setTrackTransform(static_cast<int>(selectedPiece), m);
    }

    projection = glm::perspective(glm::radians(fieldOfView), 4.0f / 3.0f, 0.1f, 100.0f);
    view = glm::lookAt(position, position + direction, up);
    eye = position;
    center = position + direction;

    if (held(GLFW_KEY_N)) std::cout << horizontalAngle << "\n";
}

}  // namespace pelk
