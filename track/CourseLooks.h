#pragma once
#include "track/ObjectLook.h"
#include <memory>
#include <string>

namespace pelk {
class MeshFileCache;
}  // namespace pelk

namespace pelk::scene {

// Where the course's objects get their looks: one for each piece and ring as it is
// built (sharing its kind's buffers and pictures with the others). The objects own
// their looks, not this.
class CourseLooks {
public:
    virtual ~CourseLooks() = default;
    // basePath: the piece's meshes without extension, "PELK_Zorvel/Objects/V2/" + keyword.
    virtual std::unique_ptr<ObjectLook> piece(const std::string& basePath) const = 0;
    virtual std::unique_ptr<ObjectLook> ring() const = 0;
    // The mesh files read once while setup runs (the pieces' collision meshes too); none after.
    virtual MeshFileCache* setupFiles() const { return nullptr; }
};

}  // namespace pelk::scene
