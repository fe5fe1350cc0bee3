#pragma once

namespace pelk {

// Offset of the light that circles above every track piece.
class Rotationposition {
public:
    virtual ~Rotationposition() = default;

    float x = 0.0f;       // along world x
    float z = 0.0f;       // along world z
    float angle = 0.0f;   // degrees, grows without bound
    float radius = 4.0f;

    // Advances the circle by 20 degrees per second.
    void advance(double dt);
};

}  // namespace pelk
