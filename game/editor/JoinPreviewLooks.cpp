/*
 * Makes the preview looks on first request and hands out pointers that this object keeps owning.
 */
#include "game/editor/JoinPreviewLooks.h"

#include "track/CourseLooks.h"

#include <cstddef>

namespace pelk {

JoinPreviewLooks::JoinPreviewLooks(const scene::CourseLooks* courseLooks) : looks(courseLooks) {}

// Defined here, not in the header, because destroying the unique_ptr members needs the complete
// ObjectLook type.
JoinPreviewLooks::~JoinPreviewLooks() = default;

const scene::ObjectLook* JoinPreviewLooks::look(PieceKind kind) {
    if (!looks) return nullptr;
    std::unique_ptr<scene::ObjectLook>& slot = made[static_cast<std::size_t>(kind)];
    if (!slot) slot = looks->piece(pieceBasePath(kind));
    return slot.get();
}

const scene::ObjectLook* JoinPreviewLooks::ringLook() {
    if (!looks) return nullptr;
    if (!ring) ring = looks->ring();
    return ring.get();
}

}  // namespace pelk
