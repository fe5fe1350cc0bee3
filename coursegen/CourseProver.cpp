#include "coursegen/CourseProver.h"

namespace pelk::coursegen {

std::optional<double> placeholderProver(const GeneratedCourse& course) {
    return placeholderMsPerPiece * static_cast<double>(course.pieces.size());
}

std::optional<ProvenCourse> findProvenCourse(const CourseGenerator& generator, int candidateLimit,
                                             const CourseProver& prove) {
    for (int i = 0; i < candidateLimit; ++i) {
        std::optional<GeneratedCourse> course = generator.candidate(i);
        if (!course) continue;
        const std::optional<double> time = prove(*course);
        if (!time || !(*time > 0.0)) continue;
        return ProvenCourse{std::move(*course), *time, bestTimeFactor * *time, i + 1};
    }
    return std::nullopt;
}

}  // namespace pelk::coursegen
