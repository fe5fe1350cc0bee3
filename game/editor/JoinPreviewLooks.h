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
// one), and the ring the start marker is drawn with: made on first use and kept while the
// controller lives, so the mesh is read once.
class JoinPreviewLooks {
public:
    // looks: null without a window (then there is nothing to draw).
    explicit JoinPreviewLooks(const scene::CourseLooks* looks);
    ~JoinPreviewLooks();
    JoinPreviewLooks(const JoinPreviewLooks&) = delete;
    JoinPreviewLooks& operator=(const JoinPreviewLooks&) = delete;

    const scene::ObjectLook* look(PieceKind kind);
    const scene::ObjectLook* ringLook();

private:
    const scene::CourseLooks* looks;
    std::array<std::unique_ptr<scene::ObjectLook>, pieceKindCount> made;
    std::unique_ptr<scene::ObjectLook> ring;
};

}  // namespace pelk
