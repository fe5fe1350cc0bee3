#pragma once
#include "game/GameEvent.h"
#include "game/KeyBindings.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace pelk {

class ChaseCamera;
class PhysicsWorld;
class RaceRules;

// Backspace in a race: the marble back at the last ring it took (or the start), at rest,
// facing the next ring, with the chase camera behind it; the race clock runs on. After a
// fall the race display says which key does it. Borrows the world, referee and camera.
class Respawn {
public:
    // MarblePutBack is reported to events.
    Respawn(PhysicsWorld* physics, RaceRules* referee, ChaseCamera& camera, GameEvents& events);

    // Backspace: only while a race is being run.
    void putBack(bool racing);
    // Where putBack puts the marble now: the last ring taken, or the start.
    glm::vec3 place() const;
    // The simulation says whether the marble lies below the course in a race.
    void showFall(bool fallen) { fallShown = fallen; }
    bool fallNoticeShown() const { return fallShown; }

    // The fall notice's lines, top to bottom, naming the player's put-back key.
    static std::vector<std::string> fallNoticeLines(const KeyBindings& keys = KeyBindings{});

private:
    PhysicsWorld* physics;
    RaceRules* referee;
    ChaseCamera& camera;
    GameEvents& events;
    bool fallShown = false;
};

}  // namespace pelk
