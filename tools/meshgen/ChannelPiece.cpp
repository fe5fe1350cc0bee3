#include "tools/meshgen/ChannelPiece.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pelk::meshgen {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double textureSpan = 2.0;  // metres of surface per repeat of the wood picture
constexpr int filletSegments = 4;

struct ProfilePoint {
    glm::dvec2 position;
    bool smooth;        // lies on a rounded corner: one shared normal
    glm::dvec2 normal;  // outward, for smooth points
};

struct Profile {
    std::vector<ProfilePoint> points;              // the closed outline
    std::vector<std::array<glm::dvec2, 4>> caps;  // convex quads filling it, for the end faces
};

// Counter-clockwise in (x, y), solid on the left of travel, so the outward
// normal of an edge d is (d.y, -d.x). Each rail ends in a lip over the channel
// that stops a marble climbing the wall in a fast curve.
Profile buildProfile() {
    using namespace channel;
    const double outer = halfWidth + railWidth;
    const double lipUnder = railHeight - lipThickness;
    const double lipEdge = halfWidth - lipWidth;
    Profile profile;
    std::vector<ProfilePoint>& points = profile.points;
    auto hard = [&](double x, double y) { points.push_back({{x, y}, false, {0.0, 0.0}}); };
    auto fillet = [&](double cx, double from, double to) {
        const glm::dvec2 centre(cx, filletRadius);
        for (int i = 0; i <= filletSegments; ++i) {
            const double a = from + (to - from) * i / filletSegments;
            const glm::dvec2 dir(std::cos(a), std::sin(a));
            // A concave corner: the surface faces its centre.
            points.push_back({centre + filletRadius * dir, true, -dir});
        }
    };
    hard(-outer, -floorThickness);
    hard(outer, -floorThickness);
    hard(outer, railHeight);
    hard(lipEdge, railHeight);
    hard(lipEdge, lipUnder);
    hard(halfWidth, lipUnder);
    const std::size_t floorFirst = points.size();
    fillet(halfWidth - filletRadius, 0.0, -pi / 2.0);
    fillet(-halfWidth + filletRadius, -pi / 2.0, -pi);
    const std::size_t floorLast = points.size() - 1;
    hard(-halfWidth, lipUnder);
    hard(-lipEdge, lipUnder);
    hard(-lipEdge, railHeight);
    hard(-outer, railHeight);

    auto box = [&](double x0, double y0, double x1, double y1) {
        profile.caps.push_back({glm::dvec2(x0, y0), glm::dvec2(x1, y0), glm::dvec2(x1, y1), glm::dvec2(x0, y1)});
    };
    for (double side : {-1.0, 1.0}) {
        box(side * halfWidth, -floorThickness, side * outer, railHeight);  // rail
        box(side * lipEdge, lipUnder, side * halfWidth, railHeight);       // lip
    }
    // The floor slab with its rounded corners: columns down to the underside.
    for (std::size_t k = floorFirst; k < floorLast; ++k) {
        const glm::dvec2 a = points[k].position, b = points[k + 1].position;
        profile.caps.push_back({a, b, glm::dvec2(b.x, -floorThickness), glm::dvec2(a.x, -floorThickness)});
    }
    return profile;
}

glm::dvec3 leftOf(double yaw) { return {std::cos(yaw), 0.0, -std::sin(yaw)}; }

// Point of the swept surface for profile coordinates q at fraction t.
glm::dvec3 sweepPoint(PieceKind kind, double t, const glm::dvec2& q) {
    const double yaw = ChannelPiece::heading(kind, t);
    const double roll = ChannelPiece::bank(kind, t);
    const glm::dvec3 left = leftOf(yaw);
    const glm::dvec3 up(0.0, 1.0, 0.0);
    const glm::dvec3 across = left * std::cos(roll) + up * std::sin(roll);
    const glm::dvec3 upward = -left * std::sin(roll) + up * std::cos(roll);
    return ChannelPiece::floorCentre(kind, t) + across * q.x + upward * q.y;
}

glm::dvec3 sweepDirection(PieceKind kind, double t, const glm::dvec2& d) {
    return sweepPoint(kind, t, d) - sweepPoint(kind, t, glm::dvec2(0.0));
}

// Surface normal at (t, q) for a profile edge running along d with outward 2D normal n.
glm::dvec3 sweepNormal(PieceKind kind, double t, const glm::dvec2& q, const glm::dvec2& d, const glm::dvec2& n) {
    const double e = 1e-4;
    const double t0 = std::max(0.0, t - e), t1 = std::min(1.0, t + e);
    const glm::dvec3 along = sweepPoint(kind, t1, q) - sweepPoint(kind, t0, q);
    const glm::dvec3 across = sweepDirection(kind, t, d);
    glm::dvec3 normal = glm::normalize(glm::cross(across, along));
    if (glm::dot(normal, sweepDirection(kind, t, n)) < 0.0) normal = -normal;
    return normal;
}

}  // namespace

int ChannelPiece::drawnSegments(PieceKind kind) {
    switch (kind) {
    case PieceKind::Ramp: return 40;
    case PieceKind::Straight: return 8;
    case PieceKind::Left:
    case PieceKind::Right: return 36;
    }
    return 1;
}

int ChannelPiece::collisionSegments(PieceKind kind) {
    switch (kind) {
    case PieceKind::Ramp: return 8;
    case PieceKind::Straight: return 1;
    case PieceKind::Left:
    case PieceKind::Right: return 12;
    }
    return 1;
}

glm::dvec3 ChannelPiece::floorCentre(PieceKind kind, double t) { return pieceCentreLine(kind, t); }

double ChannelPiece::heading(PieceKind kind, double t) { return pieceHeading(kind, t); }

double ChannelPiece::bank(PieceKind kind, double t) {
    const double most = channel::curveBankDegrees * pi / 180.0 * std::sin(pi * t);
    switch (kind) {
    case PieceKind::Left: return -most;  // raise the right-hand (outer) rail
    case PieceKind::Right: return most;
    default: return 0.0;
    }
}

namespace {

// The profile swept along the piece in the given number of sections.
MeshBuilder sweep(PieceKind kind, const std::vector<ProfilePoint>& profile, int segments) {
    const std::size_t count = profile.size();
    // u runs round the profile, v along the surface at each profile point.
    std::vector<double> profileU(count + 1, 0.0);
    for (std::size_t k = 0; k < count; ++k) {
        profileU[k + 1] =
            profileU[k] + glm::length(profile[(k + 1) % count].position - profile[k].position) / textureSpan;
    }
    std::vector<std::vector<double>> alongV(segments + 1, std::vector<double>(count, 0.0));
    for (int i = 1; i <= segments; ++i) {
        for (std::size_t k = 0; k < count; ++k) {
            const glm::dvec2& q = profile[k].position;
            const double step = glm::length(sweepPoint(kind, double(i) / segments, q) -
                                            sweepPoint(kind, double(i - 1) / segments, q));
            alongV[i][k] = alongV[i - 1][k] + step / textureSpan;
        }
    }

    MeshBuilder mesh;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t k1 = (k + 1) % count;
        const ProfilePoint& a = profile[k];
        const ProfilePoint& b = profile[k1];
        const glm::dvec2 edge = glm::normalize(b.position - a.position);
        const glm::dvec2 edgeNormal(edge.y, -edge.x);
        // Rounded points share one normal; elsewhere each edge keeps its own (hard edges).
        const glm::dvec2 na = a.smooth ? a.normal : edgeNormal;
        const glm::dvec2 nb = b.smooth ? b.normal : edgeNormal;
        const glm::dvec2 da(-na.y, na.x), db(-nb.y, nb.x);
        auto corner = [&](int i, const ProfilePoint& p, std::size_t index, double u, const glm::dvec2& d,
                          const glm::dvec2& n) {
            const double t = double(i) / segments;
            return Corner{sweepPoint(kind, t, p.position), {u, alongV[i][index]},
                          sweepNormal(kind, t, p.position, d, n)};
        };
        for (int i = 0; i < segments; ++i) {
            mesh.addQuad(corner(i, a, k, profileU[k], da, na), corner(i, b, k1, profileU[k + 1], db, nb),
                         corner(i + 1, b, k1, profileU[k + 1], db, nb), corner(i + 1, a, k, profileU[k], da, na));
        }
    }
    return mesh;
}

}  // namespace

ChannelPiece::ChannelPiece(PieceKind kind) {
    const Profile profile = buildProfile();
    drawnMesh = sweep(kind, profile.points, drawnSegments(kind));
    collisionMesh = sweep(kind, profile.points, collisionSegments(kind));

    // End faces, drawn only: inside the course the neighbouring piece hides them,
    // and without them the collision surface has no wall across a seam to catch on.
    for (int end = 0; end < 2; ++end) {
        const double t = end;
        const glm::dvec3 outward = glm::normalize(sweepPoint(kind, t, glm::dvec2(0.0)) -
                                                  sweepPoint(kind, end ? t - 1e-3 : 1e-3, glm::dvec2(0.0)));
        auto capCorner = [&](const glm::dvec2& q) {
            return Corner{sweepPoint(kind, t, q), q / textureSpan, outward};
        };
        for (const auto& q : profile.caps) {
            drawnMesh.addQuad(capCorner(q[0]), capCorner(q[1]), capCorner(q[2]), capCorner(q[3]));
        }
    }
}

}  // namespace pelk::meshgen
