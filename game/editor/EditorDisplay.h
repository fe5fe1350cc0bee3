#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace pelk {

// What the editor shows in place of the race lines: what is edited and how, the selected
// object's kind, index and placement, a line of key help, and short-lived notes (a save,
// a generated course, a check's verdict). Text only: the frame draws the lines.
class EditorDisplay {
public:
    enum class Mode { None, Move, Rotate, Scale };
    struct State {
        bool editingRings = false;
        Mode mode = Mode::None;
        std::size_t pieces = 0;
        std::size_t rings = 0;
        // The selection: its index in its list (none when the list is empty), its kind's
        // keyword ("ring" for a ring) and its placement.
        std::size_t selected = 0;
        std::string kind;
        glm::mat4 placement{1.0f};
        bool unsaved = false;
        // What J adds ("left curve"); no line for it when empty.
        std::string joinKind;
        // No piece's floor under the start: Enter would drop the marble into the void.
        bool startInAir = false;
    };
    static constexpr const char* startInAirLine = "No piece under the start: the marble falls";

    // Widest lines, in characters: the status at statusSize, the help at helpSize, on
    // the 800 units of the text's screen.
    static constexpr int statusSize = 14;
    static constexpr int helpSize = 10;
    static constexpr std::size_t statusWidth = 800 / statusSize;
    static constexpr std::size_t helpWidth = 800 / helpSize;
    static constexpr std::uint32_t noteMilliseconds = 6000;

    // The status lines, top first: mode, selection, its placement, then the notes still showing.
    std::vector<std::string> statusLines(const State& state, std::uint32_t now) const;
    static std::string helpLine();

    // A note shown from now for noteMilliseconds, under those before it (at most three show).
    void note(std::string text, std::uint32_t now);
    // A note that stays until it is replaced or cleared (an open question to the player).
    void setPrompt(std::string text) { prompt = std::move(text); }
    const std::string& currentPrompt() const { return prompt; }

    // The rotation as three angles in degrees (about x, y and z), and the scale along the
    // object's own axes, from a placement without shear.
    static glm::vec3 degreesOf(const glm::mat4& placement);
    static glm::vec3 scaleOf(const glm::mat4& placement);

private:
    struct Note {
        std::string text;
        std::uint32_t shown;
    };
    std::deque<Note> notes;
    std::string prompt;
};

}  // namespace pelk
