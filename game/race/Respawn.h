#pragma once
#include "game/race/GameEvent.h"
#include "game/input/KeyBindings.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace pelk {

class ChaseCamera;
class PhysicsWorld;
class RaceRules;
class LiveCourse;

// Backspace in a race: the marble back on the piece under the last ring it took (or at the
// start), at rest on its floor, facing along that piece's travel, with the chase camera
// behind it; the race clock runs on. After a fall the race display says which key does
// it. Borrows the world, the course's pieces, the referee and the camera.
class Respawn {
public:
    // Where and which way a put-back leaves the marble: yaw 0 faces +z, positive toward +x.
    struct Pose {
        glm::vec3 at{0.0f};
        float yaw = 0.0f;
    };

    // MarblePutBack is reported to events.
    Respawn(PhysicsWorld* physics, const LiveCourse& course, RaceRules* referee, ChaseCamera& camera,
            GameEvents& events);

    // Backspace: only while a race is being run.
    void putBack(bool racing);
    // Where putBack puts the marble now: on the floor of the piece nearest the last ring
    // taken, at the point of its centre line nearest the ring; the start before any ring
    // (facing as the camera looks) or on a course without pieces (at the ring itself).
    Pose pose() const;
    glm::vec3 place() const { return pose().at; }
    // The simulation says whether the marble lies below the course in a race.
    void showFall(bool fallen) { fallShown = fallen; }
    bool fallNoticeShown() const { return fallShown; }

    // The fall notice's lines, top to bottom, naming the player's put-back key.
    static std::vector<std::string> fallNoticeLines(const KeyBindings& keys = KeyBindings{});

private:
    PhysicsWorld* physics;
    const LiveCourse& course;
    RaceRules* referee;
    ChaseCamera& camera;
    GameEvents& events;
    bool fallShown = false;
};

}  // namespace pelk
