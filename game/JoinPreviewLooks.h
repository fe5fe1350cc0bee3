#pragma once
#include "track/PieceKinds.h"

#include <array>
#include <memory>

namespace pelk {

namespace scene {
class CourseLooks;
class ObjectLook;
}  // namespace scene

// The looks J's yellow preview draws for a kind the course holds no piece of (G can choose
// one): made on first use and kept while the controller lives, so the mesh is read once.
class JoinPreviewLooks {
public:
    // looks: null without a window (then there is nothing to draw).
    explicit JoinPreviewLooks(const scene::CourseLooks* looks);
    ~JoinPreviewLooks();
    JoinPreviewLooks(const JoinPreviewLooks&) = delete;
    JoinPreviewLooks& operator=(const JoinPreviewLooks&) = delete;

    const scene::ObjectLook* look(PieceKind kind);

private:
    const scene::CourseLooks* looks;
    std::array<std::unique_ptr<scene::ObjectLook>, pieceKindCount> made;
};

}  // namespace pelk
