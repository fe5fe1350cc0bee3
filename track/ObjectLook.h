#pragma once
#include <glm/glm.hpp>

namespace pelk::scene {

// How one piece or ring of the course is drawn. The course itself is placements and
// bodies; a game with a window gives each object its look, a race without one none.
class ObjectLook {
public:
    virtual ~ObjectLook() = default;
    // Lit from lightPosition (world) where the look is lit at all. The caller has set
    // the frame's uniforms.
    virtual void draw(const glm::mat4& model, const glm::vec3& lightPosition) const = 0;
    // Positions only, for the shadow pass.
    virtual void drawDepth() const = 0;
    // The mesh's bounding radius about its own origin (0 when it has none).
    virtual float radius() const = 0;
};

}  // namespace pelk::scene
