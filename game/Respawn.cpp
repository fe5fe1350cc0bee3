#include "game/Respawn.h"

#include "game/ChaseCamera.h"
#include "game/RaceRules.h"
#include "physics/PhysicsWorld.h"
#include "track/PieceKinds.h"
#include "track/Ring.h"
#include "track/Track.h"

#include <cmath>
#include <optional>

namespace pelk {

namespace {
constexpr float pi = 3.14159265f;
}  // namespace

Respawn::Respawn(PhysicsWorld* world, const std::vector<scene::SceneObject*>* coursePieces, RaceRules* rules,
                 ChaseCamera& chase, GameEvents& pending)
    : physics(world), pieces(coursePieces), referee(rules), camera(chase), events(pending) {}

Respawn::Pose Respawn::pose() const {
    const float behindCamera = camera.horizontalAngle + pi;
    const Pose start{glm::vec3(PhysicsWorld::restartX, PhysicsWorld::restartY, PhysicsWorld::restartZ), behindCamera};
    if (!referee || !referee->rings || referee->collectedRings.empty()) return start;
    const int last = referee->collectedRings.back();
    if (last < 0 || static_cast<std::size_t>(last) >= referee->rings->size()) return start;
    const glm::vec3 ring((*referee->rings)[static_cast<std::size_t>(last)]->modelMatrix[3]);

    // The centre line's point nearest the ring, over every piece, sampled finely enough
    // that the nearest sample lies within a few centimetres of the true nearest point;
    // never at a piece's very end, where a marble at the course's open end tips over.
    constexpr int samples = 64;
    constexpr int endSamples = 8;
    bool found = false;
    float nearest = 0.0f;
    Pose best{ring, behindCamera};
    for (const scene::SceneObject* object : pieces ? *pieces : std::vector<scene::SceneObject*>{}) {
        const auto* piece = dynamic_cast<const scene::Track*>(object);
        if (!piece) continue;
        const std::optional<PieceKind> kind = pieceKindFromKeyword(piece->getName());
        if (!kind) continue;
        const glm::mat4& placement = piece->modelMatrix;
        const glm::vec3 up = glm::normalize(glm::vec3(placement[1]));
        for (int s = endSamples; s <= samples - endSamples; ++s) {
            const double t = static_cast<double>(s) / samples;
            const glm::vec3 floor(placement * glm::vec4(glm::vec3(pieceCentreLine(*kind, t)), 1.0f));
            const float distance = glm::distance(floor, ring);
            if (found && distance >= nearest) continue;
            found = true;
            nearest = distance;
            const double heading = pieceHeading(*kind, t);
            const glm::vec3 travel(placement *
                                   glm::vec4(static_cast<float>(std::sin(heading)), 0.0f,
                                             static_cast<float>(std::cos(heading)), 0.0f));
            // Resting on the floor: the marble's radius above it, and a hair more so it settles.
            best.at = floor + up * (PhysicsWorld::marbleRadius + 0.02f);
            best.yaw = std::atan2(travel.x, travel.z);
        }
    }
    return best;
}

void Respawn::putBack(bool racing) {
    if (!racing || !physics || !physics->marbleBody || !referee) return;
    const Pose put = pose();
    const glm::vec3 at = put.at;
    const float yaw = put.yaw;
    // The chase camera sits opposite its look: behind the marble's heading.
    camera.horizontalAngle = yaw + pi;

    btRigidBody* body = physics->marbleBody;
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(at.x, at.y, at.z));
    pose.setRotation(btQuaternion(btVector3(0, 1, 0), yaw));
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->getMotionState()->setWorldTransform(pose);
    const btVector3 still(0, 0, 0);
    body->setLinearVelocity(still);
    body->setAngularVelocity(still);
    body->setInterpolationLinearVelocity(still);
    body->setInterpolationAngularVelocity(still);
    body->clearForces();
    body->activate(true);
    fallShown = false;
    events.push_back({GameEventKind::MarblePutBack});
}

std::vector<std::string> Respawn::fallNoticeLines(const KeyBindings& keys) {
    return {"You fell off the course", KeyBindings::keyName(keys.key(Action::Respawn)) + "  back to the last ring"};
}

}  // namespace pelk
