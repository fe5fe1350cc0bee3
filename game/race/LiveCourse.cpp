#include "game/race/LiveCourse.h"

#include "game/race/RaceRules.h"
#include "physics/PhysicsWorld.h"
#include "track/Ring.h"
#include "track/Track.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace pelk {

namespace {

// For each element of after, the index in before it is (kept, with its id), or -1 (new).
// Equal elements are kept in order; between two kept ones, a stretch of as many elements
// of the same kinds (at most longest) is the same elements placed elsewhere (an undone move).
template <typename T, typename SameKind>
std::vector<long> keptFrom(const std::vector<T>& before, const std::vector<T>& after, SameKind sameKind,
                           std::size_t longest) {
    std::vector<long> from(after.size(), -1);
    std::size_t next = 0;
    for (std::size_t n = 0; n < after.size(); ++n) {
        for (std::size_t k = next; k < before.size(); ++k) {
            if (before[k] == after[n]) {
                from[n] = static_cast<long>(k);
                next = k + 1;
                break;
            }
        }
    }
    std::size_t oldStart = 0, newStart = 0;
    for (std::size_t n = 0; n <= after.size(); ++n) {
        if (n < after.size() && from[n] < 0) continue;
        const std::size_t oldEnd = n < after.size() ? static_cast<std::size_t>(from[n]) : before.size();
        const std::size_t length = n - newStart;
        bool same = length > 0 && length <= longest && oldEnd - oldStart == length;
        for (std::size_t i = 0; same && i < length; ++i) same = sameKind(before[oldStart + i], after[newStart + i]);
        if (same) {
            for (std::size_t i = 0; i < length; ++i) from[newStart + i] = static_cast<long>(oldStart + i);
        }
        oldStart = oldEnd + 1;
        newStart = n + 1;
    }
    return from;
}

// Whether the kept elements stay at their indices with nothing gone: only added last, or placed.
bool inPlace(const std::vector<long>& from, std::size_t before) {
    if (from.size() < before) return false;
    for (std::size_t i = 0; i < before; ++i) {
        if (from[i] != static_cast<long>(i)) return false;
    }
    return true;
}

// The objects in after's order: kept ones moved over, new ones made; the rest deleted.
template <typename Object, typename Make>
void rearrange(std::vector<std::unique_ptr<Object>>& objects, std::vector<std::uint32_t>& ids,
               const std::vector<long>& from, std::uint32_t& nextId, Make make) {
    std::vector<std::unique_ptr<Object>> arranged(from.size());
    std::vector<std::uint32_t> arrangedIds(from.size(), 0);
    for (std::size_t n = 0; n < from.size(); ++n) {
        if (from[n] < 0) continue;
        arranged[n] = std::move(objects[static_cast<std::size_t>(from[n])]);
        arrangedIds[n] = ids[static_cast<std::size_t>(from[n])];
    }
    objects.clear();  // what was not kept goes before anything is made
    for (std::size_t n = 0; n < from.size(); ++n) {
        if (arranged[n]) continue;
        arranged[n] = make(n);
        arrangedIds[n] = nextId++;
    }
    objects = std::move(arranged);
    ids = std::move(arrangedIds);
}

}  // namespace

LiveCourse::LiveCourse(DrawnCourse& drawn, const scene::CourseLooks* courseLooks, PhysicsWorld* world,
                       RaceRules* rules)
    : objects(drawn), looks(courseLooks), physics(world), referee(rules) {}

void LiveCourse::apply(const CourseEdit& edit) {
    switch (edit.kind) {
        case CourseEdit::Kind::AddPiece: {
            const CoursePiece piece{edit.piece, edit.placement};
            // Appended last: its body is appended last too, piece i keeps body i.
            objects.pieces.push_back(newPiece(piece));
            pieceIds.push_back(nextId++);
            value.pieces.push_back(piece);
            return;
        }
        case CourseEdit::Kind::AddRing:
            objects.rings.push_back(newRing(edit.placement));
            ringIds.push_back(nextId++);
            value.rings.push_back(edit.placement);
            return;
        case CourseEdit::Kind::PlacePiece:
            if (edit.index < value.pieces.size()) placePiece(edit.index, edit.placement);
            return;
        case CourseEdit::Kind::PlaceRing:
            if (edit.index < value.rings.size()) placeRing(edit.index, edit.placement);
            return;
        default: break;
    }
    Course next = value;
    edit.applyTo(next);
    followPieces(next.pieces);
    followRings(next.rings);
}

void LiveCourse::clear() {
    objects.pieces.clear();
    objects.rings.clear();
    // Piece i owns body i: both start from nothing together.
    physics->removeAllTrackBodies();
    if (referee) referee->collectedRings.clear();
    value.pieces.clear();
    value.rings.clear();
    pieceIds.clear();
    ringIds.clear();
}

void LiveCourse::lift(bool ring, std::size_t index, float by) {
    for (std::size_t i = 0; i < objects.pieces.size(); ++i) {
        static_cast<scene::Track*>(objects.pieces[i].get())->lift = !ring && i == index ? by : 0.0f;
    }
    for (std::size_t i = 0; i < objects.rings.size(); ++i) objects.rings[i]->lift = ring && i == index ? by : 0.0f;
}

void LiveCourse::followPieces(const std::vector<CoursePiece>& next) {
    const std::vector<long> from = keptFrom(
        value.pieces, next, [](const CoursePiece& a, const CoursePiece& b) { return a.kind == b.kind; }, next.size());
    const bool stayed = inPlace(from, value.pieces.size());
    // Kept pieces are placed first: a new one adds its body last, after theirs.
    for (std::size_t n = 0; n < next.size(); ++n) {
        if (from[n] >= 0) objects.pieces[static_cast<std::size_t>(from[n])]->modelMatrix = next[n].placement;
    }
    rearrange(objects.pieces, pieceIds, from, nextId, [&](std::size_t n) { return newPiece(next[n]); });
    value.pieces = next;
    if (!stayed) return rebuildBodies();
    for (std::size_t i = 0; i < from.size() && from[i] >= 0; ++i) {
        physics->setTrackTransform(static_cast<scene::Track*>(objects.pieces[i].get())->bodyIndex, next[i].placement);
    }
}

void LiveCourse::followRings(const std::vector<glm::mat4>& next) {
    // Rings have no kind: only a single ring between two kept ones counts as moved.
    const std::vector<long> from = keptFrom(
        value.rings, next, [](const glm::mat4&, const glm::mat4&) { return true; }, 1);
    const bool stayed = inPlace(from, value.rings.size());
    rearrange(objects.rings, ringIds, from, nextId, [&](std::size_t n) { return newRing(next[n]); });
    for (std::size_t n = 0; n < next.size(); ++n) objects.rings[n]->modelMatrix = next[n];
    value.rings = next;
    // A ring taken by index would now name another.
    if (!stayed && referee) referee->collectedRings.clear();
}

void LiveCourse::placePiece(std::size_t index, const glm::mat4& placement) {
    value.pieces[index].placement = placement;
    auto* piece = static_cast<scene::Track*>(objects.pieces[index].get());
    piece->modelMatrix = placement;
    physics->setTrackTransform(piece->bodyIndex, placement);
}

void LiveCourse::placeRing(std::size_t index, const glm::mat4& placement) {
    value.rings[index] = placement;
    objects.rings[index]->modelMatrix = placement;
}

std::unique_ptr<scene::SceneObject> LiveCourse::newPiece(const CoursePiece& piece) {
    return std::make_unique<scene::Track>(piece.placement, looks, physics, pieceBasePath(piece.kind));
}

std::unique_ptr<scene::Ring> LiveCourse::newRing(const glm::mat4& placement) {
    return std::make_unique<scene::Ring>(placement, looks);
}

void LiveCourse::rebuildBodies() {
    physics->removeAllTrackBodies();
    for (const auto& piece : objects.pieces) static_cast<scene::Track*>(piece.get())->addBody();
}

}  // namespace pelk
