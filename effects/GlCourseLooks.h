#pragma once
#include "track/CourseLooks.h"

namespace pelk {

class ShaderProgram;

// The game's looks: pieces lit and normal-mapped by one program, rings by another.
// Each object's look shares its kind's buffers and pictures with the others alive.
class GlCourseLooks : public scene::CourseLooks {
public:
    GlCourseLooks(const ShaderProgram* normalmapProgram, const ShaderProgram* ringProgram);

    std::unique_ptr<scene::ObjectLook> piece(const std::string& basePath) const override;
    std::unique_ptr<scene::ObjectLook> ring() const override;

private:
    const ShaderProgram* normalmapProgram;
    const ShaderProgram* ringProgram;
};

}  // namespace pelk
