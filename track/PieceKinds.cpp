/*
 * Looks up piece kinds by keyword and works out their geometry in doubles: yaw matrices, centre
 * lines and headings, narrowed to floats only in placementForFile. The curves' centre lines and
 * headings use the same angle, t * pi / 2, so position and direction reach the quarter turn
 * together at t = 1.
 */
#include "track/PieceKinds.h"

#include "platform/DataPaths.h"

#include <cmath>

namespace pelk {

namespace {
constexpr double pi = 3.14159265358979323846;
}

std::optional<PieceKind> pieceKindFromKeyword(std::string_view word) {
    for (const PieceKindInfo& info : pieceKinds) {
        if (word == info.keyword) return info.kind;
    }
    return std::nullopt;
}

bool isPieceKeyword(std::string_view word) { return pieceKindFromKeyword(word).has_value(); }

std::string pieceBasePath(PieceKind kind) {
    return data::object(pieceKindInfo(kind).baseName);
}

glm::dmat4 yawRotation(double cosine, double sine) {
    glm::dmat4 m(1.0);
    // glm indexes the column first, so m[0][2] is the x term of z'.
    m[0][0] = cosine;
    m[0][2] = -sine;
    m[2][0] = sine;
    m[2][2] = cosine;
    return m;
}

glm::mat4 placementForFile(const glm::dmat4& placement) {
    glm::mat4 written(1.0f);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            const float v = static_cast<float>(placement[c][r]);
            // Testing the magnitude also turns -0 into 0; 5e-7 becomes 0, while 2e-6 is kept.
            written[c][r] = std::abs(v) < 1e-6f ? 0.0f : v;
        }
    }
    return written;
}

glm::dvec3 pieceCentreLine(PieceKind kind, double t) {
    using namespace pieceSize;
    const double a = t * pi / 2.0;
    switch (kind) {
    case PieceKind::Ramp:
        // Cosine profile: level at both ends, so neither the entry nor the exit has a kink.
        return {0.0, -rampDrop * 0.5 * (1.0 - std::cos(pi * t)), rampLength * t};
    case PieceKind::Straight: return {0.0, 0.0, straightLength * t};
    // The arc turns about x = curveRadius: at t = 0.5, a is pi/4 and the point is about (1.46, 0,
    // 3.54).
    case PieceKind::Left: return {curveRadius * (1.0 - std::cos(a)), 0.0, curveRadius * std::sin(a)};
    case PieceKind::Right: return {-curveRadius * (1.0 - std::cos(a)), 0.0, curveRadius * std::sin(a)};
    }
    return glm::dvec3(0.0);
}

double pieceHeading(PieceKind kind, double t) {
    switch (kind) {
    case PieceKind::Left: return t * pi / 2.0;
    case PieceKind::Right: return -t * pi / 2.0;
    default: return 0.0;
    }
}

}  // namespace pelk
