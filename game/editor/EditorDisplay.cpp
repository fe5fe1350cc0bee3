/*
 * Builds the editor's text. statusLines formats the State its caller passes in, then adds the
 * prompt and the notes young enough to show. Scale and angles are worked out from the placement
 * matrix, since State carries no separate values for them. note and setPrompt store text that
 * stays from one call to the next.
 */
#include "game/editor/EditorDisplay.h"

#include "platform/Ticks.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdio>
#include <utility>

namespace pelk {

namespace {

const char* modeName(EditorDisplay::Mode mode) {
    switch (mode) {
        case EditorDisplay::Mode::Move: return "move (T)";
        case EditorDisplay::Mode::Rotate: return "turn (R)";
        case EditorDisplay::Mode::Scale: return "scale (Z)";
        case EditorDisplay::Mode::None: break;
    }
    return "hold T, R or Z";
}

// -0 would print as "-0": a turn of nothing reads 0.
float tidy(float value, float unit) { return std::abs(value) < unit / 2.0f ? 0.0f : value; }

std::string fitted(std::string line, std::size_t width) {
    // Counts bytes, and leaves a shorter line unpadded.
    if (line.size() > width) line.resize(width);
    return line;
}

}  // namespace

// Takes the lengths of the first three columns, so the results are zero or more and a mirrored
// axis reads as positive.
glm::vec3 EditorDisplay::scaleOf(const glm::mat4& placement) {
    return {glm::length(glm::vec3(placement[0])), glm::length(glm::vec3(placement[1])),
            glm::length(glm::vec3(placement[2]))};
}

glm::vec3 EditorDisplay::degreesOf(const glm::mat4& placement) {
    const glm::vec3 scale = scaleOf(placement);
    glm::mat3 rotation(placement);
    for (int axis = 0; axis < 3; ++axis) {
        // quat_cast needs a pure rotation, so the scale is divided out first. A column of zero
        // length is left alone, as dividing by it would give no usable number.
        if (scale[axis] > 0.0f) rotation[axis] /= scale[axis];
    }
    return glm::degrees(glm::eulerAngles(glm::quat_cast(rotation)));
}

std::vector<std::string> EditorDisplay::statusLines(const State& state, std::uint32_t now) const {
    std::vector<std::string> lines;
    char text[160];
    std::snprintf(text, sizeof text, "EDITOR %s  %s%s", state.editingRings ? "rings" : "pieces", modeName(state.mode),
                  state.unsaved ? "  unsaved" : "");
    lines.push_back(fitted(text, statusWidth));
    const std::size_t count = state.editingRings ? state.rings : state.pieces;
    if (count == 0) {
        lines.push_back(state.editingRings ? "no rings: 0 adds one" : "no pieces: 1 to 4 add one");
    } else {
        // Shown counting from one: index 0 in a list of five reads "1 of 5".
        std::snprintf(text, sizeof text, "%s %zu of %zu: %s", state.editingRings ? "ring" : "piece", state.selected + 1,
                      count, state.kind.c_str());
        lines.push_back(fitted(text, statusWidth));
        const glm::vec3 at(state.placement[3]);
        // With a unit of 0.01, a value smaller than 0.005 either way becomes 0, so -0.003 prints
        // as 0.00 and not as -0.00.
        std::snprintf(text, sizeof text, "at %.2f %.2f %.2f", tidy(at.x, 0.01f), tidy(at.y, 0.01f),
                      tidy(at.z, 0.01f));
        lines.push_back(fitted(text, statusWidth));
        const glm::vec3 turned = degreesOf(state.placement);
        const glm::vec3 scale = scaleOf(state.placement);
        std::snprintf(text, sizeof text, "turned %.0f %.0f %.0f deg  scale %.2f %.2f %.2f", tidy(turned.x, 1.0f),
                      tidy(turned.y, 1.0f), tidy(turned.z, 1.0f), scale.x, scale.y, scale.z);
        lines.push_back(fitted(text, statusWidth));
    }
    if (!state.joinKind.empty()) lines.push_back(fitted("J adds: " + state.joinKind + " (G changes)", statusWidth));
    if (state.startInAir) lines.push_back(fitted(startInAirLine, statusWidth));
    if (!prompt.empty()) lines.push_back(fitted(prompt, statusWidth));
    for (const Note& note : notes) {
        // Expired notes are skipped here rather than erased, since this method is const; note does
        // the trimming.
        if (platform::ticksBetween(note.shown, now) < noteMilliseconds) lines.push_back(fitted(note.text, statusWidth));
    }
    return lines;
}

std::string EditorDisplay::helpLine() {
    return "U/I pick  T/R/Z + arrows PgUp/Dn Home/End  Alt x10  1-4 J Del  Ctrl+Z/Y/S  K X E";
}

void EditorDisplay::note(std::string text, std::uint32_t now) {
    notes.push_back({std::move(text), now});
    while (notes.size() > 3) notes.pop_front();
}

}  // namespace pelk
