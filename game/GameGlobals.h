#pragma once

namespace pelk {

class Controls;
class Rotationposition;

// The controller and the circling light's offset, created and released by game setup.
extern Controls* controls;
extern Rotationposition* rotationPosition;

}  // namespace pelk
