#include "tools/meshgen/ObjectMeshes.h"

#include <cmath>
#include <vector>

namespace pelk::meshgen {

namespace {

constexpr double pi = 3.14159265358979323846;

// Unit direction on a sphere: u around +y starting at +x, v from the north pole.
glm::dvec3 sphereDirection(double u, double v) {
    const double lon = 2.0 * pi * u;
    const double lat = pi * v;
    return {std::sin(lat) * std::cos(lon), std::cos(lat), -std::sin(lat) * std::sin(lon)};
}

// An ellipsoid with radii r around centre c; normals from the implicit gradient.
MeshBuilder ellipsoid(const glm::dvec3& c, const glm::dvec3& r, int columns, int rows,
                      const std::function<glm::dvec2(const glm::dvec3&)>& uvOf) {
    return makeGrid(columns, rows, [&](double u, double v) {
        const glm::dvec3 d = sphereDirection(u, v);
        const glm::dvec3 p = c + d * r;
        return Corner{p, uvOf(p), glm::normalize(d / r)};
    });
}

// A surface of revolution about +y through the profile points (radius, height),
// listed from top to bottom. Each profile segment keeps its own normal, so the
// rims stay sharp; around the axis the surface is smooth.
MeshBuilder lathe(const std::vector<glm::dvec2>& profile, int columns, double vStart, double vEnd) {
    MeshBuilder mesh;
    const std::size_t rows = profile.size() - 1;
    for (std::size_t j = 0; j < rows; ++j) {
        const glm::dvec2 q0 = profile[j], q1 = profile[j + 1];
        const glm::dvec2 s = q1 - q0;
        const glm::dvec2 n = glm::normalize(glm::dvec2(-s.y, s.x));  // away from the axis
        const double v0 = vStart + (vEnd - vStart) * double(j) / double(rows);
        const double v1 = vStart + (vEnd - vStart) * double(j + 1) / double(rows);
        mesh.append(makeGrid(columns, 1, [&](double u, double v) {
            const double lon = 2.0 * pi * u;
            const glm::dvec3 radial(std::cos(lon), 0.0, -std::sin(lon));
            const glm::dvec2 q = v < 0.5 ? q0 : q1;
            return Corner{radial * q.x + glm::dvec3(0.0, q.y, 0.0), {u, v < 0.5 ? v0 : v1},
                          radial * n.x + glm::dvec3(0.0, n.y, 0.0)};
        }));
    }
    return mesh;
}

}  // namespace

MeshBuilder makeGrid(int columns, int rows, const std::function<Corner(double u, double v)>& surface) {
    MeshBuilder mesh;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const double u0 = double(i) / columns, u1 = double(i + 1) / columns;
            const double v0 = double(j) / rows, v1 = double(j + 1) / rows;
            mesh.addQuad(surface(u0, v0), surface(u0, v1), surface(u1, v1), surface(u1, v0));
        }
    }
    return mesh;
}

MeshBuilder makeSphere(double radius, int columns, int rows) {
    // At a pole every column meets; each keeps its own uv there.
    return makeGrid(columns, rows, [&](double u, double v) {
        const glm::dvec3 d = sphereDirection(u, v);
        return Corner{d * radius, {u, v}, d};
    });
}

MeshBuilder makeTorus(double radius, double tubeRadius, int columns, int rows) {
    return makeGrid(columns, rows, [&](double u, double v) {
        const double around = 2.0 * pi * u;
        const double tube = 2.0 * pi * v;
        const glm::dvec3 radial(std::cos(around), std::sin(around), 0.0);
        const glm::dvec3 n = radial * std::cos(tube) + glm::dvec3(0.0, 0.0, std::sin(tube));
        return Corner{radial * radius + n * tubeRadius, {u * 8.0, v}, n};
    });
}

MeshBuilder makeHead() {
    const glm::dvec3 centre(0.0, 0.15, 0.0);
    // Project through the head's centre: the face (-x) gets the picture's centre,
    // the crown its top row; +z is the face's right-hand side seen from the front.
    auto uvOf = [centre](const glm::dvec3& p) {
        const glm::dvec3 d = glm::normalize(p - centre);
        const double lon = std::atan2(d.z, -d.x);  // 0 at the face
        return glm::dvec2(0.5 + lon / (2.0 * pi), 0.5 - std::asin(d.y) / pi);
    };
    MeshBuilder head;
    // The skull's grid starts at +x, so its seam is at the back and its own
    // (u, v) equal the projection above.
    head.append(makeGrid(32, 16, [&](double u, double v) {
        const glm::dvec3 d = sphereDirection(u, v);
        const glm::dvec3 r(0.145, 0.14, 0.14);
        return Corner{centre + d * r, {u, v}, glm::normalize(d / r)};
    }));
    // Ears on the upper sides, eyes bulging slightly from the face.
    for (double side : {-1.0, 1.0}) {
        head.append(ellipsoid({0.02, 0.255, side * 0.095}, {0.035, 0.05, 0.03}, 12, 8, uvOf));
        head.append(ellipsoid({-0.12, 0.18, side * 0.05}, {0.022, 0.028, 0.022}, 12, 8, uvOf));
    }
    return head;
}

MeshBuilder makeLamp() {
    MeshBuilder lamp;
    // Cap: a flat cone with a rim.
    lamp.append(lathe({{0.0, 0.16}, {0.04, 0.15}, {0.09, 0.11}, {0.09, 0.10}, {0.0, 0.10}}, 16, 0.0, 0.2));
    // Glass bulb.
    lamp.append(makeGrid(16, 10, [](double u, double v) {
        const glm::dvec3 d = sphereDirection(u, v);
        const glm::dvec3 r(0.065, 0.09, 0.065);
        return Corner{glm::dvec3(0.0, 0.01, 0.0) + d * r, {u, 0.25 + 0.5 * v}, glm::normalize(d / r)};
    }));
    // Base ring below the bulb.
    lamp.append(lathe({{0.0, -0.07}, {0.05, -0.07}, {0.05, -0.11}, {0.03, -0.14}, {0.0, -0.14}}, 16, 0.8, 1.0));
    return lamp;
}

}  // namespace pelk::meshgen
