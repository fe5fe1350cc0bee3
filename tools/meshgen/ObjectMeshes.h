#pragma once
// The small drawn objects: marble sphere, ring, the marble's head and the lamp marker.
#include "tools/meshgen/MeshBuilder.h"

#include <functional>

namespace pelk::meshgen {

namespace objects {
constexpr double marbleRadius = 0.25;
constexpr double ringRadius = 0.5;      // centre of the tube; the ring stands on the floor
constexpr double ringTubeRadius = 0.06;
}  // namespace objects

// Longitude/latitude grid over a surface given by (u, v) in [0, 1]^2 -> corner.
// Seam columns and pole rows repeat their positions with their own uvs.
MeshBuilder makeGrid(int columns, int rows, const std::function<Corner(double u, double v)>& surface);

// Equirectangular uvs, north pole at the picture's top.
MeshBuilder makeSphere(double radius, int columns, int rows);
// Axis along z (the travel direction), centred at the origin.
MeshBuilder makeTorus(double radius, double tubeRadius, int columns, int rows);
// Sits above its origin (about 0.3 tall); faces local -x; uvs project the
// picture's centre onto the face.
MeshBuilder makeHead();
// A little lantern: cap, glass bulb and a ring below, about 0.3 tall around its origin.
MeshBuilder makeLamp();

}  // namespace pelk::meshgen
