#include "effects/GlCourseLooks.h"

#include "effects/PieceLook.h"
#include "effects/RingLook.h"

namespace pelk {

GlCourseLooks::GlCourseLooks(const ShaderProgram* pieces, const ShaderProgram* rings)
    : normalmapProgram(pieces), ringProgram(rings) {}

std::unique_ptr<scene::ObjectLook> GlCourseLooks::piece(const std::string& basePath) const {
    return std::make_unique<PieceLook>(basePath, normalmapProgram);
}

std::unique_ptr<scene::ObjectLook> GlCourseLooks::ring() const { return std::make_unique<RingLook>(ringProgram); }

}  // namespace pelk
