#include "coursegen/CourseGenerator.h"

#include "coursegen/RingClearance.h"
#include "coursegen/SplitMix64.h"
#include "track/TrackFile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelk::coursegen {

namespace {

constexpr double pi = 3.14159265358979323846;

// The channel's outline: rails 0.2 wide outside a 2.0 wide floor, a 0.25 slab below.
constexpr double outerHalfWidth = 1.2;
constexpr double slabThickness = 0.25;
// Covers what the sampled boxes miss: the curves' 5 degree bank and the arc
// between two samples.
constexpr double boxPadding = 0.15;

// Pieces placed in one candidate's search before it gives up.
constexpr int searchBudget = 20000;
// What a rolling marble can take: a level piece after every ramp, since
// beyond about 12 m/s the seams between pieces throw it over the rails; no
// long flat stretches losing the speed; at most a hairpin (two curves the same
// way) at once and no S-bends.
// How often each kind is tried first: mostly downhill, fewer curves, and a
// curve mostly followed by a second one the same way, the hairpins that turn
// the course into its next lane.
struct LayoutRules {
    std::array<std::uint32_t, pieceKindCount> kindWeights;
    std::uint32_t hairpinWeight;
    int maxRampsInRow, maxLevelInRow, maxCurvesInRow;
    // A curve straight off a ramp (always allowed on the first, where the marble
    // starts from rest): a marble nobody brakes comes into it too fast to stay on.
    bool curveAfterRamp;
    // How far a ring sits off the centre line, toward the inside of the last turn:
    // a marble nobody steers rides the outside of a turn and rolls on along it.
    double ringOffset;
};

LayoutRules layoutRules(int difficulty) {
    if (difficulty <= 0) return {{6, 5, 4, 4}, 12, 1, 4, 2, false, 0.0};
    const std::uint32_t d = static_cast<std::uint32_t>(difficulty);
    // Harder: more and tighter-packed hairpins, taken straight off a descent (from 3)
    // and on longer level stretches, where a marble nobody pushes runs out of speed and
    // is left rocking in a turn (from 7 on it mostly is); rings further off the line. Up
    // to 0.7 off, a marble steered onto the ring's side still passes within pickup reach
    // while one left on the far side (0.75 out) does not.
    return {{6, 5, 3 + d / 2, 3 + d / 2}, 10 + 3 * d, 1, 4 + difficulty / 2, 2, difficulty >= 3,
            std::min(0.7, 0.4 + 0.04 * difficulty)};
}

bool isCurve(PieceKind kind) { return kind == PieceKind::Left || kind == PieceKind::Right; }

int normalTurns(int quarterTurns) { return ((quarterTurns % 4) + 4) % 4; }

// Boxes around the piece in its own frame, one per stretch of its path.
std::vector<Box> localVolume(PieceKind kind) {
    const int stretches = kind == PieceKind::Straight ? 2 : kind == PieceKind::Ramp ? 10 : 8;
    std::vector<Box> boxes;
    for (int s = 0; s < stretches; ++s) {
        Box box{glm::dvec3(1e30), glm::dvec3(-1e30)};
        for (int k = 0; k <= 2; ++k) {
            const double t = (s + 0.5 * k) / stretches;
            const glm::dvec3 centre = pieceCentreLine(kind, t);
            const double yaw = pieceHeading(kind, t);
            const glm::dvec3 left(std::cos(yaw), 0.0, -std::sin(yaw));
            for (double side : {-1.0, 1.0}) {
                const glm::dvec3 edge = centre + left * (side * outerHalfWidth);
                box.min = glm::min(box.min, glm::dvec3(edge.x, centre.y - slabThickness, edge.z));
                box.max = glm::max(box.max, glm::dvec3(edge.x, centre.y + CourseGenerator::headroom, edge.z));
            }
        }
        box.min -= glm::dvec3(boxPadding);
        box.max += glm::dvec3(boxPadding);
        boxes.push_back(box);
    }
    return boxes;
}

const std::vector<Box>& localVolumeOf(PieceKind kind) {
    static const std::array<std::vector<Box>, pieceKindCount> volumes = {
        localVolume(PieceKind::Ramp), localVolume(PieceKind::Straight), localVolume(PieceKind::Left),
        localVolume(PieceKind::Right)};
    return volumes[static_cast<int>(kind)];
}

// Whether kind may come next after the pieces so far.
bool followsRules(PieceKind kind, const std::vector<GeneratedPiece>& pieces, const LayoutRules& rules) {
    int ramps = 0, level = 0, curves = 0;
    for (auto p = pieces.rbegin(); p != pieces.rend() && p->kind == PieceKind::Ramp; ++p) ++ramps;
    for (auto p = pieces.rbegin(); p != pieces.rend() && p->kind != PieceKind::Ramp; ++p) ++level;
    for (auto p = pieces.rbegin(); p != pieces.rend() && isCurve(p->kind); ++p) ++curves;
    if (kind == PieceKind::Ramp) return ramps < rules.maxRampsInRow;
    if (level >= rules.maxLevelInRow) return false;
    if (!isCurve(kind)) return true;
    if ((ramps > 0 && pieces.size() > 1 && !rules.curveAfterRamp) || curves >= rules.maxCurvesInRow) return false;
    return curves == 0 || pieces.back().kind == kind;
}

// The kinds allowed next, in a seeded order weighted toward the likelier ones.
std::vector<PieceKind> choiceOrder(const std::vector<GeneratedPiece>& pieces, const LayoutRules& rules,
                                   SplitMix64& rng) {
    std::vector<PieceKind> left;
    for (const PieceKindInfo& info : pieceKinds) {
        if (followsRules(info.kind, pieces, rules)) left.push_back(info.kind);
    }
    const auto weight = [&](PieceKind k) {
        return isCurve(k) && isCurve(pieces.back().kind) ? rules.hairpinWeight
                                                         : rules.kindWeights[static_cast<int>(k)];
    };
    std::vector<PieceKind> order;
    while (!left.empty()) {
        std::uint32_t total = 0;
        for (PieceKind k : left) total += weight(k);
        std::uint32_t pick = rng.below(total);
        std::size_t i = 0;
        while (pick >= weight(left[i])) pick -= weight(left[i++]);
        order.push_back(left[i]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return order;
}

}  // namespace

glm::dvec3 CourseGenerator::turn(const glm::dvec3& local, int quarterTurns) {
    switch (normalTurns(quarterTurns)) {
    case 1: return {local.z, local.y, -local.x};
    case 2: return {-local.x, local.y, -local.z};
    case 3: return {-local.z, local.y, local.x};
    default: return local;
    }
}

glm::dmat4 GeneratedPiece::model() const {
    glm::dmat4 m(1.0);
    m[0] = glm::dvec4(CourseGenerator::turn({1.0, 0.0, 0.0}, quarterTurns), 0.0);
    m[2] = glm::dvec4(CourseGenerator::turn({0.0, 0.0, 1.0}, quarterTurns), 0.0);
    m[3] = glm::dvec4(entry, 1.0);
    return m;
}

std::string GeneratedCourse::toTrackText(double bestTime) const {
    std::vector<TrackElement> elements;
    for (const GeneratedPiece& piece : pieces) elements.push_back({pieceKindInfo(piece.kind).keyword, placementForFile(piece.model())});
    std::vector<glm::mat4> ringMatrices;
    for (const glm::dmat4& ring : rings) ringMatrices.push_back(placementForFile(ring));
    return formatTrack(elements, ringMatrices, bestTime);
}

glm::dvec3 CourseGenerator::centreLine(const GeneratedPiece& piece, double t) {
    return piece.entry + turn(pieceCentreLine(piece.kind, t), piece.quarterTurns);
}

glm::dvec3 CourseGenerator::exitOf(const GeneratedPiece& piece) {
    const PieceKindInfo& info = pieceKindInfo(piece.kind);
    return piece.entry + turn({info.exitX, info.exitY, info.exitZ}, piece.quarterTurns);
}

std::vector<Box> CourseGenerator::pieceVolume(const GeneratedPiece& piece) {
    std::vector<Box> boxes;
    for (const Box& local : localVolumeOf(piece.kind)) {
        const glm::dvec3 a = turn(local.min, piece.quarterTurns), b = turn(local.max, piece.quarterTurns);
        boxes.push_back({piece.entry + glm::min(a, b), piece.entry + glm::max(a, b)});
    }
    return boxes;
}

bool CourseGenerator::boxesClash(const Box& a, const Box& b) {
    for (int axis = 0; axis < 3; ++axis) {
        if (a.min[axis] >= b.max[axis] + clearance || b.min[axis] >= a.max[axis] + clearance) return false;
    }
    return true;
}

CourseGenerator::CourseGenerator(std::uint64_t courseSeed, int pieces, int courseDifficulty)
    : seed(courseSeed),
      pieceCount(std::clamp(pieces, minPieces, maxPieces)),
      difficulty(std::clamp(courseDifficulty, 0, maxDifficulty)) {}

std::optional<GeneratedCourse> CourseGenerator::candidate(int index) const {
    SplitMix64 rng(seed ^ (0xD1B54A32D192ED03ull * (static_cast<std::uint64_t>(index) + 1)));
    GeneratedCourse course;
    course.seed = seed;
    course.candidate = index;
    std::vector<GeneratedPiece>& pieces = course.pieces;
    const LayoutRules rules = layoutRules(difficulty);

    // Down the lane through the restart position, one way or the other; across
    // x the room left would not hold the first turn.
    const int startTurns = rng.below(2) == 0 ? 0 : 2;
    const glm::dvec3 restart(restartX, restartY, restartZ);
    const glm::dvec3 firstEntry =
        glm::dvec3(restart.x, restartY - 0.25 - 0.5, restart.z) - turn({0.0, 0.0, 1.0}, startTurns);
    pieces.push_back({PieceKind::Ramp, firstEntry, startTurns});
    std::vector<std::vector<Box>> volumes{pieceVolume(pieces.front())};

    // Depth first, each slot trying its kinds in a seeded order, undoing the last
    // piece when no kind fits after it.
    std::vector<std::vector<PieceKind>> choices;
    std::vector<std::size_t> tried;
    int steps = 0;
    while (static_cast<int>(pieces.size()) < pieceCount) {
        if (choices.size() < pieces.size()) {
            choices.push_back(choiceOrder(pieces, rules, rng));
            tried.push_back(0);
        }
        if (tried.back() == choices.back().size()) {
            choices.pop_back();
            tried.pop_back();
            if (pieces.size() == 1) return std::nullopt;
            pieces.pop_back();
            volumes.pop_back();
            continue;
        }
        if (++steps > searchBudget) return std::nullopt;
        const PieceKind kind = choices.back()[tried.back()++];
        const GeneratedPiece& last = pieces.back();
        const GeneratedPiece next{kind, exitOf(last),
                                  normalTurns(last.quarterTurns + pieceKindInfo(last.kind).exitQuarterTurns)};
        const glm::dvec3 end = exitOf(next);
        if (std::abs(end.x) > maxAbsX || std::abs(end.z) > maxAbsZ || end.y < minFloorY) continue;
        std::vector<Box> volume = pieceVolume(next);
        // The piece before shares the joint; everything earlier must keep clear.
        const auto clashes = [&](const std::vector<Box>& other) {
            for (const Box& a : other) {
                for (const Box& b : volume) {
                    if (boxesClash(a, b)) return true;
                }
            }
            return false;
        };
        if (std::any_of(volumes.begin(), volumes.end() - 1, clashes)) continue;
        pieces.push_back(next);
        volumes.push_back(std::move(volume));
    }

    // A ring half-way along every piece after the one the marble lands on, off the
    // centre line toward the inside of the latest turn (before any turn, a seeded side).
    // The last piece's ring stays on the centre line: its exit is the course's open
    // end, and a swerve for a ring there sends a marble that misses it off the end.
    int inside = rules.ringOffset > 0.0 && rng.below(2) == 0 ? -1 : 1;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const GeneratedPiece& piece = pieces[i];
        if (isCurve(piece.kind)) inside = piece.kind == PieceKind::Left ? 1 : -1;
        const double offset = i + 1 == pieces.size() ? 0.0 : rules.ringOffset * inside;
        const double localYaw = pieceHeading(piece.kind, 0.5);
        const glm::dvec3 local =
            pieceCentreLine(piece.kind, 0.5) + glm::dvec3(std::cos(localYaw), 0.0, -std::sin(localYaw)) * offset;
        const double yaw = piece.quarterTurns * pi / 2.0 + localYaw;
        glm::dmat4 ring = yawRotation(std::cos(yaw), std::sin(yaw));
        ring[3] = glm::dvec4(piece.entry + turn(local, piece.quarterTurns) + glm::dvec3(0.0, ringHeight, 0.0), 1.0);
        course.rings.push_back(ring);
    }
    // Each ring as small as it must be for its tube to stay out of the floor and rails,
    // taken where it was.
    std::vector<CoursePiece> placed;
    placed.reserve(pieces.size());
    for (const GeneratedPiece& piece : pieces) placed.push_back({piece.kind, glm::mat4(piece.model())});
    for (glm::dmat4& ring : course.rings) ring = RingClearance::fitted(placed, ring);
    return course;
}

}  // namespace pelk::coursegen
